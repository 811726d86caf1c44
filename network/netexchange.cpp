// GeoJSON and GraphML out of the network database, GraphML back in (with expat).
#include "network/netexchange.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "network/netfile.h"
#include "platform/files/file_limits.h"
#include "platform/files/files.h"

namespace network {

// --- coordinates ------------------------------------------------------------------

double StoredDegrees(double dms) {
  // The digit groups of the value as the file writes it, so that what goes out is
  // what the database file says.
  const std::string text = files::Fixed(dms, 0, 4);
  // The sign is read from the text, not from the whole degrees, because a value between -1 and 0
  // has "0" as its whole part. For example, -0.3000 gives whole "0" and minutes 30, so 0.5, and
  // the sign is put back at the end to give -0.5.
  const bool negative = text[0] == '-';
  const size_t point = text.find('.');
  const std::string whole = text.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
  double degrees = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
  // Minutes and seconds are picked by position, so the text must have four digits after the point.
  // 37.3700 gives 37 and 0, hence (37 * 3600 + 37 * 60 + 0) / 3600 = 37.61666...
  const int minutes = (text[point + 1] - '0') * 10 + (text[point + 2] - '0');
  const int seconds = (text[point + 3] - '0') * 10 + (text[point + 4] - '0');
  // One division of whole numbers: the nearest double to the exact value.
  const double value = (degrees * 3600 + minutes * 60 + seconds) / 3600;
  // The test for zero keeps a negative zero from being returned.
  return negative && value != 0 ? -value : value;
}

// The inverse of StoredDegrees, to the nearest whole second. 37.6166667 becomes 135420 seconds,
// which splits into 37 degrees, 37 minutes and 0 seconds and so into the text "37.3700".
double DegreesToStored(double degrees) {
  // Rounding the total before it is split lets a carry run through all the groups: 12.99999
  // degrees is 46799.964 seconds, rounds to 46800 and is written 13.0000, where rounding the
  // seconds alone would leave a group of 60.
  const double total = std::round(std::fabs(degrees) * 3600);
  const long long s = static_cast<long long>(total);
  // Through the text the file would hold, so the value is the one the file's reader
  // makes of it.
  const std::string text = std::string(degrees < 0 && s != 0 ? "-" : "") + std::to_string(s / 3600) + "." +
                           char('0' + s % 3600 / 60 / 10) + char('0' + s % 3600 / 60 % 10) + char('0' + s % 60 / 10) +
                           char('0' + s % 60 % 10);
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

namespace {

// Decimal degrees with nine decimals (a thousandth of a second is some 3 cm),
// trailing zeros dropped; never "-0".
std::string DegreesText(double degrees) {
  char buf[64];
  // to_chars writes no terminating zero, so the string is built from the returned end pointer.
  const auto r = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed, 9);
  std::string s(buf, r.ptr);
  while (s.back() == '0') s.pop_back();
  // The loop above stops at the point at the latest, so zeros of the whole part survive:
  // "100.000000000" becomes "100." and then "100", not "1". 37.61666... comes out as
  // "37.616666667".
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Int(long n) { return std::to_string(n); }

// The database's lists in the order of its file.
template <class T>
std::vector<const T*> FileOrder(const T* head) {
  // Elements are added at the head of a list, so the one loaded first is the last reached by
  // walking; reversing restores the loaded order. The vector borrows the elements and is good only
  // while the list is unchanged. A null head gives an empty vector.
  std::vector<const T*> v;
  for (const T* p = head; p; p = p->Next) v.push_back(p);
  std::reverse(v.begin(), v.end());
  return v;
}

// GraphML ids of the nodes: "n" and the number; a number the database holds twice
// (its file may) gets "-2", "-3", ... on its later nodes, since ids must differ.
std::map<const NetNode*, std::string> NodeIds(const std::vector<const NetNode*>& nodes) {
  // Keyed by the node's address, because the number cannot tell two nodes apart when it occurs
  // twice. Two nodes numbered 7 get "n7" and "n7-2", the plain form going to the one that comes
  // first in file order.
  std::map<const NetNode*, std::string> ids;
  std::map<int, int> seen;
  for (const NetNode* n : nodes) {
    const int k = ++seen[n->Number];
    ids[n] = "n" + Int(n->Number) + (k > 1 ? "-" + Int(k) : "");
  }
  return ids;
}

}  // namespace

// --- GeoJSON ------------------------------------------------------------------------

std::string GeoJsonText(const NetDatabase& db) {
  // GeoJSON puts longitude before latitude, the reverse of the order in NetNode.
  auto position = [](const NetNode* n) {
    return "[" + DegreesText(StoredDegrees(n->Lon)) + "," + DegreesText(StoredDegrees(n->Lat)) + "]";
  };
  // Nodes come first, then lines. Only numbers from the database enter these texts, so nothing in
  // them needs JSON escaping.
  std::vector<std::string> features;
  for (const NetNode* n : FileOrder(db.Nodes))
    features.push_back(R"({"type":"Feature","geometry":{"type":"Point","coordinates":)" + position(n) +
                       R"(},"properties":{"number":)" + Int(n->Number) + R"(,"marker":)" + Int(n->Marker) + "}}");
  for (const NetLine* l : FileOrder(db.Lines)) {
    std::string groups;
    for (const ChannelGroup* g : FileOrder(l->Channels))
      groups +=
          std::string(groups.empty() ? "" : ",") + R"({"kind":)" + Int(g->Kind) + R"(,"count":)" + Int(g->Count) + "}";
    // GeoJSON has no references between features, so a line repeats the coordinates of its end
    // nodes and names their numbers in its properties. A number held by two nodes does not tell
    // here which of them is meant.
    features.push_back(R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[)" + position(l->Start) +
                       "," + position(l->End) + R"(]},"properties":{"start":)" + Int(l->Start->Number) + R"(,"end":)" +
                       Int(l->End->Number) + R"(,"display":)" + Int(l->Display) + R"(,"channels":[)" + groups + "]}}");
  }
  std::string out = "{\"type\":\"FeatureCollection\",\"features\":[";
  // The separator goes before a feature, so there is no trailing comma, and an empty database
  // still gives a valid document with an empty array.
  for (size_t i = 0; i < features.size(); ++i) out += (i ? ",\n" : "\n") + features[i];
  out += "\n]}\n";
  return out;
}

// --- GraphML out ----------------------------------------------------------------------

namespace {

// Both written by GraphMLText and compared by GraphMLName on reading; changing it would make the
// reader treat files exported earlier as foreign.
constexpr std::string_view kGraphMLNamespace = "http://graphml.graphdrawing.org/xmlns";

// The channel groups of a line in the edge's text form.
std::string GroupsText(const NetLine* l) {
  // Gives text such as "1:30;2:12", which Groups parses back. A line without groups gives an empty
  // string, which the reader takes as channels given but empty, not as channels missing.
  std::string s;
  for (const ChannelGroup* g : FileOrder(l->Channels)) s += (s.empty() ? "" : ";") + Int(g->Kind) + ":" + Int(g->Count);
  return s;
}

}  // namespace

std::string GraphMLText(const NetDatabase& db) {
  // Nodes and edges must use the same ids, so they are made once here and looked up by address
  // below. A line whose end is not in the node list would make ids.at throw std::out_of_range.
  const std::vector<const NetNode*> nodes = FileOrder(db.Nodes);
  const std::map<const NetNode*, std::string> ids = NodeIds(nodes);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<graphml xmlns=\"" +
      std::string(kGraphMLNamespace) +
      "\"\n"
      "         xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "         xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
      "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
      "  <key id=\"number\" for=\"node\" attr.name=\"number\" attr.type=\"int\"/>\n"
      "  <key id=\"marker\" for=\"node\" attr.name=\"marker\" attr.type=\"int\"/>\n"
      "  <key id=\"lat\" for=\"node\" attr.name=\"latitude\" attr.type=\"double\"/>\n"
      "  <key id=\"lon\" for=\"node\" attr.name=\"longitude\" attr.type=\"double\"/>\n"
      "  <key id=\"channels\" for=\"edge\" attr.name=\"channels\" attr.type=\"string\"/>\n"
      "  <key id=\"display\" for=\"edge\" attr.name=\"display\" attr.type=\"int\"/>\n"
      "  <graph id=\"G\" edgedefault=\"undirected\">\n";
  for (const NetNode* n : nodes)
    out += "    <node id=\"" + ids.at(n) + "\"><data key=\"number\">" + Int(n->Number) +
           "</data><data key=\"marker\">" + Int(n->Marker) + "</data><data key=\"lat\">" +
           DegreesText(StoredDegrees(n->Lat)) + "</data><data key=\"lon\">" + DegreesText(StoredDegrees(n->Lon)) +
           "</data></node>\n";
  // Edge ids are plain running numbers in file order, e1, e2 and so on; they are not kept in the
  // database and differ once lines are added or removed.
  int e = 0;
  for (const NetLine* l : FileOrder(db.Lines))
    out += "    <edge id=\"e" + Int(++e) + "\" source=\"" + ids.at(l->Start) + "\" target=\"" + ids.at(l->End) +
           "\"><data key=\"channels\">" + GroupsText(l) + "</data><data key=\"display\">" + Int(l->Display) +
           "</data></edge>\n";
  out += "  </graph>\n</graphml>\n";
  return out;
}

// --- GraphML in -------------------------------------------------------------------------

namespace {

// Thrown by the checks and caught in ReadGraphML, where the message becomes the result's error.
// The expat callbacks do not throw it; they go through Reader::Refuse.
struct Refused {
  std::string message;
};

// What the document says, before any of it is judged.
struct XmlData {
  // The line is that of the element's start tag and serves the messages, as in the structs below.
  std::string key, text;
  long line;
};
struct XmlKey {
  std::string id, forWhat, name;
  // Empty when the key has no default element; an empty string when it has one without text.
  // ValuesOf depends on the difference.
  std::optional<std::string> byDefault;
  long line;
};
struct XmlItem {  // a node or an edge
  std::string id, source, target;
  // Without a value the graph's edgedefault decides.
  std::optional<bool> directed;  // an edge's own "directed"
  // These tell a missing attribute from one written with an empty value, which the strings alone
  // cannot.
  bool hasSource = false, hasTarget = false, hasId = false;
  long line;
  std::vector<XmlData> data;
};
struct XmlGraph {
  std::vector<XmlKey> keys;
  bool graphSeen = false;
  bool directedByDefault = true;  // GraphML's default for edgedefault
  std::vector<XmlItem> nodes, edges;
};

// The element's place in the document that matters here.
enum class Ctx { Document, GraphML, Key, KeyDefault, Graph, Node, Edge, Data, Other };

// An id as a message shows it: quoted, cut to a reasonable length at a character.
std::string Quoted(std::string_view id) {
  // The cut is at 40 bytes, then moves back while the first byte left out is a UTF-8 continuation
  // byte. With one Latin letter followed by two-byte Cyrillic letters, byte 40 is the second half
  // of a letter, so the text shrinks to 39 bytes and no letter is split.
  std::string s(id.substr(0, 40));
  while (!s.empty() && s.size() < id.size() && (static_cast<unsigned char>(id[s.size()]) & 0xC0) == 0x80) s.pop_back();
  return "\"" + s + (s.size() < id.size() ? "..." : "") + "\"";
}

std::string At(long line) { return "строка " + Int(line) + ": "; }

// Expat's names with the namespace: "uri\x01local"; elements of GraphML's namespace
// or of none count.
constexpr char kNsSeparator = '\x01';
// An element of another namespace gives nullopt, which compares unequal to any name. The view
// points into expat's string and is good only during the callback.
std::optional<std::string_view> GraphMLName(const char* name) {
  const std::string_view n(name);
  const size_t sep = n.find(kNsSeparator);
  if (sep == std::string_view::npos) return n;
  if (n.substr(0, sep) != kGraphMLNamespace) return std::nullopt;
  return n.substr(sep + 1);
}

// Drives expat over the text and fills an XmlGraph without judging its values. The stack holds one
// Ctx for each open element; OnStart decides from the parent's Ctx what an element means, and
// text_ says where character data goes. The XmlGraph must outlive the Reader, and one Reader
// parses one document.
class Reader {
 public:
  explicit Reader(XmlGraph& g) : g_(g), p_(XML_ParserCreateNS(nullptr, kNsSeparator)) {
    // Throwing here leaves nothing to free: the destructor does not run for an unfinished object,
    // and there is no parser.
    if (!p_) throw Refused{"не хватает памяти для чтения XML"};
    XML_SetUserData(p_, this);
    XML_SetElementHandler(p_, &Reader::Start, &Reader::End);
    XML_SetCharacterDataHandler(p_, &Reader::Text);
    XML_SetEntityDeclHandler(p_, &Reader::Entity);
  }
  ~Reader() { XML_ParserFree(p_); }
  // Expat holds the address of this object as its user data and the destructor frees the parser,
  // so a copy would free it twice.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  void Parse(std::string_view text) {
    // XML_Parse takes the length as an int, so the text goes in pieces of 4 MiB: 10 MiB is passed
    // as 4, 4 and 2, with the last flag set on the third.
    constexpr size_t kChunk = 1 << 22;
    size_t at = 0;
    // The body runs at least once, so that an empty text also reaches expat as a final piece and
    // is reported as having no elements.
    do {
      const size_t n = std::min(kChunk, text.size() - at);
      const bool last = at + n == text.size();
      if (XML_Parse(p_, text.data() + at, int(n), last) != XML_STATUS_OK) {
        // A stop requested by Refuse also makes XML_Parse fail, with expat's code for an aborted
        // parse. The stored message is therefore tested first.
        if (!refusal_.empty()) throw Refused{refusal_};
        throw Refused{At(long(XML_GetCurrentLineNumber(p_))) + "ошибка XML: " + XmlError(XML_GetErrorCode(p_))};
      }
      at += n;
    } while (at < text.size());
    // A document can be well-formed XML with the right root and still have no graph, so this is
    // checked after the whole text has been read.
    if (!g_.graphSeen) throw Refused{"в файле нет графа (элемента graph)"};
  }

 private:
  static std::string XmlError(XML_Error code) {
    switch (code) {
      case XML_ERROR_NO_MEMORY:
        return "не хватает памяти";
      case XML_ERROR_SYNTAX:
        return "синтаксическая ошибка";
      case XML_ERROR_NO_ELEMENTS:
        return "в файле нет ни одного элемента";
      case XML_ERROR_INVALID_TOKEN:
        return "недопустимый знак";
      case XML_ERROR_UNCLOSED_TOKEN:
        return "разметка не закрыта (файл оборван?)";
      case XML_ERROR_PARTIAL_CHAR:
        return "неполный знак UTF-8";
      case XML_ERROR_TAG_MISMATCH:
        return "закрывающий тег не соответствует открывающему";
      case XML_ERROR_DUPLICATE_ATTRIBUTE:
        return "атрибут повторен";
      case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        return "текст после корневого элемента";
      case XML_ERROR_UNDEFINED_ENTITY:
        return "неизвестная сущность";
      case XML_ERROR_UNKNOWN_ENCODING:
        return "неизвестная кодировка";
      case XML_ERROR_INCORRECT_ENCODING:
        return "кодировка не соответствует объявленной";
      case XML_ERROR_UNCLOSED_CDATA_SECTION:
        return "раздел CDATA не закрыт";
      case XML_ERROR_UNBOUND_PREFIX:
        return "префикс пространства имен не объявлен";
      default:
        // Errors without a Russian text above are shown in expat's own English wording.
        return std::string("(") + XML_ErrorString(code) + ")";
    }
  }

  long Line() const { return long(XML_GetCurrentLineNumber(p_)); }

  // Called from the expat callbacks, where an exception would have to unwind through C code; the
  // message is stored and Parse throws it later. Expat may still deliver some events after the
  // stop, so the first message is kept. XML_FALSE makes the stop final.
  void Refuse(std::string message) {
    if (refusal_.empty()) refusal_ = std::move(message);
    XML_StopParser(p_, XML_FALSE);
  }

  // Expat passes attributes as alternating names and values ended by a null pointer. The result
  // belongs to expat and lasts only for the callback, so callers copy what they keep; nullptr
  // means the attribute is absent.
  static const char* Attr(const char** atts, std::string_view name) {
    for (; *atts; atts += 2)
      if (name == atts[0]) return atts[1];
    return nullptr;
  }

  static void Start(void* self, const char* name, const char** atts) {
    static_cast<Reader*>(self)->OnStart(name, atts);
  }
  static void End(void* self, const char*) {
    Reader& r = *static_cast<Reader*>(self);
    // Matches the push that OnStart makes for each element, known or not.
    if (!r.stack_.empty()) r.stack_.pop_back();
    // Text after a closed child belongs nowhere, which also drops the white space between
    // elements. For data holding "12", a child element and "34", the value is "12".
    r.text_ = nullptr;
  }
  static void Text(void* self, const char* s, int len) {
    Reader& r = *static_cast<Reader*>(self);
    // Expat may hand over one run of text in several pieces, at line ends or piece borders for
    // example, so they are appended.
    if (r.text_) r.text_->append(s, size_t(len));
  }
  static void Entity(void* self, const char*, int, const char*, int, const char*, const char*, const char*,
                     const char*) {
    Reader& r = *static_cast<Reader*>(self);
    // The parse stops at the declaration, before a declared entity can be expanded. Predefined
    // ones such as &amp; need no declaration and still work.
    r.Refuse(At(r.Line()) + "в файле объявлены сущности (<!ENTITY>); такой файл не читается");
  }

  void OnStart(const char* rawName, const char** atts) {
    const Ctx parent = stack_.empty() ? Ctx::Document : stack_.back();
    const std::optional<std::string_view> name = GraphMLName(rawName);
    // Pushed as Other before anything is recognised, so that End has an entry to pop even when a
    // branch below returns early. Children of an Other element match none of the branches, so a
    // whole foreign subtree is passed over.
    stack_.push_back(Ctx::Other);
    // A reference into the vector: nothing may be pushed on the stack while it is in use.
    Ctx& ctx = stack_.back();
    text_ = nullptr;
    if (parent == Ctx::Document) {
      // An empty name, meaning a root from a foreign namespace, also compares unequal and is
      // refused here.
      if (name != "graphml") {
        std::string shown(rawName);
        std::replace(shown.begin(), shown.end(), kNsSeparator, ' ');
        return Refuse(At(Line()) + "корневой элемент " + Quoted(shown) + ", а не graphml: это не GraphML");
      }
      ctx = Ctx::GraphML;
    } else if (!name) {
      // another tool's own elements
    } else if (parent == Ctx::GraphML && *name == "key") {
      const char* id = Attr(atts, "id");
      const char* forWhat = Attr(atts, "for");
      const char* attrName = Attr(atts, "attr.name");
      // A key without "for" applies to all elements. A missing id is stored as an empty string and
      // refused later by FindKeys.
      g_.keys.push_back({id ? id : "", forWhat ? forWhat : "all", attrName ? attrName : "", std::nullopt, Line()});
      ctx = Ctx::Key;
    } else if (parent == Ctx::Key && *name == "default") {
      // Makes an empty string at once, so that a default element without text still counts as a
      // default.
      g_.keys.back().byDefault.emplace();
      // The pointer stays good while the default is open, because keys are added only directly
      // under graphml. The next start or end tag resets it.
      text_ = &*g_.keys.back().byDefault;
      ctx = Ctx::KeyDefault;
    } else if (parent == Ctx::GraphML && *name == "graph") {
      if (g_.graphSeen) return Refuse(At(Line()) + "в файле больше одного графа");
      g_.graphSeen = true;
      const char* def = Attr(atts, "edgedefault");
      // Anything but exactly "undirected", a missing attribute included, leaves the graph
      // directed.
      g_.directedByDefault = !def || std::string_view(def) != "undirected";
      ctx = Ctx::Graph;
    } else if (parent == Ctx::Graph && (*name == "node" || *name == "edge")) {
      XmlItem item;
      item.line = Line();
      if (const char* id = Attr(atts, "id")) item.id = id, item.hasId = true;
      if (*name == "edge") {
        if (const char* s = Attr(atts, "source")) item.source = s, item.hasSource = true;
        if (const char* t = Attr(atts, "target")) item.target = t, item.hasTarget = true;
        if (const char* d = Attr(atts, "directed"))
          item.directed = std::string_view(d) == "true" || std::string_view(d) == "1";
        g_.edges.push_back(std::move(item));
        ctx = Ctx::Edge;
      } else {
        g_.nodes.push_back(std::move(item));
        ctx = Ctx::Node;
      }
    } else if (parent == Ctx::Graph && *name == "hyperedge") {
      return Refuse(At(Line()) + "гиперребро (hyperedge): линия базы данных соединяет только два узла");
    } else if ((parent == Ctx::Node || parent == Ctx::Edge) && *name == "graph") {
      return Refuse(At(Line()) + "вложенный граф: в базе данных такого нет");
    } else if ((parent == Ctx::Node || parent == Ctx::Edge) && *name == "data") {
      // The last item is the open one, since graphs nested in a node or edge are refused above.
      XmlItem& item = parent == Ctx::Node ? g_.nodes.back() : g_.edges.back();
      const char* key = Attr(atts, "key");
      item.data.push_back({key ? key : "", "", Line()});
      // Points into the vector of data; the next data element may move the strings, but its start
      // tag has cleared text_ before it is added.
      text_ = &item.data.back().text;
      ctx = Ctx::Data;
    }
  }

  XmlGraph& g_;
  XML_Parser p_;
  std::vector<Ctx> stack_;
  std::string* text_ = nullptr;  // where the text of the open data or default element goes
  std::string refusal_;
};

// --- values -------------------------------------------------------------------------

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<double> Decimal(std::string_view text) {
  std::string_view s = Trim(text);
  // from_chars does not accept a leading plus, so one is dropped here; the next line refuses a
  // second.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be used up, so "12,5" is refused at the comma. A value too large, such as
  // 1e400, fails with an error code, and "inf" and "nan", which from_chars accepts, fail the
  // finite test.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A whole number, written as one ("12") or as a real with nothing after the point
// that counts ("12.0", as some tools write their integers).
std::optional<long> Whole(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  long v = 0;
  // Tried as an integer first. "12.0" stops at the point and goes on to Decimal, which gives 12
  // with no fraction; "1.2e1" is also 12, while "12.5" gives nothing.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()) return v;
  const std::optional<double> d = Decimal(text);
  if (d && std::fabs(*d) < 1e15 && *d == std::trunc(*d)) return long(*d);
  return std::nullopt;
}

std::string Shown(std::string_view text) { return Quoted(Trim(text)); }

// --- the graph judged ----------------------------------------------------------------

enum Role { kLat, kLon, kNumber, kMarker, kChannels, kDisplay, kRoles };
// Indexed by Role, so the order must follow the enum.
constexpr const char* kRoleWords[kRoles] = {
    "широта", "долгота", "номер", "признак обозначения", "каналы", "признак отображения"};

std::string Lower(std::string_view s) {
  std::string out(s);
  // Only ASCII letters change; the bytes of UTF-8 letters lie outside the range and pass through.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::optional<Role> RoleOf(const XmlKey& k) {
  // A key is recognised by its attr.name, since its id is free for the writing tool to choose. A
  // key meant for edges only, though named "lat", has no role, and neither has one for the graph
  // itself.
  const std::string n = Lower(Trim(k.name));
  const bool nodes = k.forWhat == "node" || k.forWhat == "all";
  const bool edges = k.forWhat == "edge" || k.forWhat == "all";
  if (nodes && (n == "latitude" || n == "lat")) return kLat;
  if (nodes && (n == "longitude" || n == "lon" || n == "lng")) return kLon;
  if (nodes && n == "number") return kNumber;
  if (nodes && n == "marker") return kMarker;
  if (edges && n == "channels") return kChannels;
  if (edges && n == "display") return kDisplay;
  return std::nullopt;
}

// The keys of the roles: which key id plays each, and its default.
struct Keys {
  // Points into the XmlGraph's keys, which must stay in place and unchanged while this is used. A
  // null entry means the file declares no key for the role.
  const XmlKey* of[kRoles] = {};
  std::map<std::string, Role> roleOfId;
};

Keys FindKeys(const XmlGraph& g) {
  Keys keys;
  std::map<std::string, long> ids;
  for (const XmlKey& k : g.keys) {
    if (k.id.empty()) throw Refused{At(k.line) + "у ключа (key) нет id"};
    // Ids must differ even among keys that play no role, so this comes before those are skipped.
    if (const auto [it, fresh] = ids.emplace(k.id, k.line); !fresh)
      throw Refused{At(k.line) + "ключ " + Quoted(k.id) + " уже объявлен в строке " + Int(it->second)};
    const std::optional<Role> role = RoleOf(k);
    if (!role) continue;
    // One role may have one key: a file with both "lat" and "latitude" for nodes is refused, since
    // neither could be preferred.
    if (const XmlKey* before = keys.of[*role])
      throw Refused{At(k.line) + "ключи " + Quoted(before->name) + " и " + Quoted(k.name) + " оба означают " +
                    Quoted(kRoleWords[*role])};
    keys.of[*role] = &k;
    keys.roleOfId[k.id] = *role;
  }
  return keys;
}

// The values of an item by role (its data, else the key's default).
struct Values {
  std::optional<std::string> of[kRoles];
};

Values ValuesOf(const XmlItem& item, const Keys& keys, const std::string& place) {
  Values v;
  // Tracks roles given by data elements, so that a second value is refused instead of replacing
  // the first. Data of keys without a role is ignored, repeated or not.
  std::set<Role> given;
  for (const XmlData& d : item.data) {
    const auto it = keys.roleOfId.find(d.key);
    if (it == keys.roleOfId.end()) continue;
    if (!given.insert(it->second).second)
      throw Refused{At(d.line) + place + "значение " + Quoted(kRoleWords[it->second]) + " задано дважды"};
    v.of[it->second] = d.text;
  }
  // A default fills a role only when there was no data element at all. An empty marker element
  // counts as given, so it is refused later as not being a number. Node and edge defaults are both
  // filled in; the caller reads those of its own kind.
  for (int r = 0; r < kRoles; ++r)
    if (!v.of[r] && keys.of[r] && keys.of[r]->byDefault) v.of[r] = keys.of[r]->byDefault;
  return v;
}

struct NodeIn {
  int16_t number;
  int16_t marker;
  double lat, lon;  // degree notation
};
struct LineIn {
  // Indexes and not pointers, since the database nodes are made only after the whole graph has
  // been accepted.
  size_t start, end;  // indexes of the nodes
  int16_t display;
  std::vector<std::pair<int16_t, int16_t>> groups;
};

constexpr long kMostItems = INT16_MAX;  // the counts of the database file are 16-bit

double Coordinate(const std::optional<std::string>& text, Role role, double limit, const std::string& where,
                  int& rounded) {
  const char* word = kRoleWords[role];
  if (!text) throw Refused{where + "нет значения: " + word};
  const std::optional<double> v = Decimal(*text);
  if (!v) throw Refused{where + word + " " + Shown(*text) + " не число"};
  if (std::fabs(*v) > limit)
    throw Refused{where + word + " " + Shown(*text) + " вне пределов -" + Int(long(limit)) + ".." + Int(long(limit)) +
                  " градусов"};
  // A thousandth of a second is allowed for decimal rounding. Our own export with nine decimals is
  // off by at most 0.0000018 seconds, so it does not count as rounded; 37.6168 is 135420.48
  // seconds, does count, and is stored as 37.3700.
  const double seconds = std::fabs(*v) * 3600;
  if (std::fabs(seconds - std::round(seconds)) > 1e-3) ++rounded;
  return DegreesToStored(*v);
}

// Both limits are allowed. Callers cast the result to int16_t straight away, so the limits they
// pass must fit it.
long Ranged(const std::optional<std::string>& text, long lo, long hi, const std::string& what,
            const std::string& where) {
  if (!text) throw Refused{where + "нет значения: " + what};
  const std::optional<long> v = Whole(*text);
  if (!v || *v < lo || *v > hi)
    throw Refused{where + what + " " + Shown(*text) + ": нужно целое число от " + Int(lo) + " до " + Int(hi)};
  return *v;
}

std::vector<std::pair<int16_t, int16_t>> Groups(const std::string& text, const std::string& where) {
  std::vector<std::pair<int16_t, int16_t>> groups;
  std::string_view rest = Trim(text);
  while (!rest.empty()) {
    const size_t semi = rest.find(';');
    const std::string_view item = Trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    // Reached when a lone ";" is all that remains, as in "1:30;;". Plain "1:30;" ends the loop by
    // its empty rest, while an empty item with more text after it, as in ";1:30", is refused
    // below.
    if (item.empty() && rest.empty() && semi != std::string_view::npos) break;  // a final ";"
    const size_t colon = item.find(':');
    if (item.empty() || colon == std::string_view::npos)
      throw Refused{where + "каналы " + Shown(text) + ": нужны пары тип:количество через точку с запятой"};
    // Split at the first colon, so "1:2:3" gives the count "2:3", which Ranged refuses, as it does
    // the empty count of "1:".
    const std::string kind(Trim(item.substr(0, colon))), count(Trim(item.substr(colon + 1)));
    const long k = Ranged(kind, 1, INT16_MAX, "тип канала", where);
    const long c = Ranged(count, INT16_MIN, INT16_MAX, "количество каналов типа " + Int(k), where);
    // FindGroup returns the first group of a kind, so a second one would be out of its reach.
    for (const auto& g : groups)
      if (g.first == k) throw Refused{where + "тип канала " + Int(k) + " указан повторно"};
    groups.push_back({int16_t(k), int16_t(c)});
  }
  return groups;
}

std::string Count(long n, const char* one, const char* few, const char* many) {
  // Russian plural forms go by the last digit, except for 11 to 14: 21 takes the first form, 22
  // the second, and 12 or 112 the third. The count must not be negative.
  const long t = n % 100, u = n % 10;
  const char* w = (t >= 11 && t <= 14) ? many : u == 1 ? one : (u >= 2 && u <= 4) ? few : many;
  return Int(n) + " " + w;
}

}  // namespace

// Works in stages: parse into an XmlGraph, check it into plain vectors, build a local database,
// measure it, and move it out. Checks throw Refused, so the first problem met is the one reported
// and the building stage sees only accepted data.
GraphRead ReadGraphML(std::string_view text, NetDatabase& out) {
  GraphRead result;
  try {
    XmlGraph g;
    // The Reader is a temporary, so the parser is freed before the checks begin; g holds copies of
    // everything needed.
    Reader(g).Parse(text);
    const Keys keys = FindKeys(g);
    if (g.nodes.empty()) throw Refused{"в графе нет узлов: база данных не записана"};
    // Checked before the loops because numbers and counts are cast to 16 bits later on.
    if (long(g.nodes.size()) > kMostItems)
      throw Refused{"в графе " + Int(long(g.nodes.size())) + " узлов, а база данных держит не больше " +
                    Int(kMostItems)};
    if (long(g.edges.size()) > kMostItems)
      throw Refused{"в графе " + Int(long(g.edges.size())) + " ребер, а база данных держит не больше " +
                    Int(kMostItems) + " линий"};
    if (!keys.of[kLat]) throw Refused{"в файле нет ключа широты узлов (attr.name \"latitude\" или \"lat\")"};
    if (!keys.of[kLon]) throw Refused{"в файле нет ключа долготы узлов (attr.name \"longitude\", \"lon\" или \"lng\")"};

    std::vector<NodeIn> nodes;
    // Both maps hold an index that serves for nodes and for g.nodes alike: a node of the document
    // is either added or ends the reading.
    std::map<std::string, size_t> indexOfId;
    std::map<int, size_t> indexOfNumber;
    // rounded counts coordinates, so one node can add two to it; unmarked counts nodes.
    int rounded = 0, unmarked = 0;
    for (const XmlItem& n : g.nodes) {
      if (!n.hasId) throw Refused{At(n.line) + "у узла нет id"};
      const std::string where = At(n.line) + "узел " + Quoted(n.id) + ": ";
      if (const auto [it, fresh] = indexOfId.emplace(n.id, nodes.size()); !fresh)
        throw Refused{where + "узел с таким id уже есть (строка " + Int(g.nodes[it->second].line) + ")"};
      // The place is passed without a line number, because ValuesOf puts the line of the data
      // element itself in front.
      const Values v = ValuesOf(n, keys, "узел " + Quoted(n.id) + ": ");
      NodeIn in;
      in.lat = Coordinate(v.of[kLat], kLat, 90, where, rounded);
      in.lon = Coordinate(v.of[kLon], kLon, 180, where, rounded);
      // Without a number key the nodes are numbered from 1 in document order; the limit on their
      // count keeps the last one within 32767. With the key, each node needs a value of its own or
      // the key's default.
      in.number =
          keys.of[kNumber] ? int16_t(Ranged(v.of[kNumber], 1, INT16_MAX, "номер", where)) : int16_t(nodes.size() + 1);
      // FindNumber returns the first match, so a second node with the same number could not be
      // found by it.
      if (const auto [it, fresh] = indexOfNumber.emplace(in.number, nodes.size()); !fresh)
        throw Refused{where + "номер " + Int(in.number) + " уже у узла " + Quoted(g.nodes[it->second].id) +
                      " (строка " + Int(g.nodes[it->second].line) + ")"};
      // An explicit -1 is accepted, since the export writes it for nodes whose marker was never
      // entered. It is not counted as unmarked.
      if (v.of[kMarker]) {
        const std::optional<long> m = Whole(*v.of[kMarker]);
        if (!m || (*m != -1 && *m != 0 && *m != 3 && *m != 4))
          throw Refused{where + "признак обозначения " + Shown(*v.of[kMarker]) +
                        ": допустимы 0 (круг), 3 (треугольник), 4 (квадрат) и -1 (не задан)"};
        in.marker = int16_t(*m);
      } else {
        in.marker = NetNode{}.Marker;
        ++unmarked;
      }
      nodes.push_back(in);
    }

    std::vector<LineIn> lines;
    // The key is the two node indexes, smaller first, so an edge and its reverse fall on the same
    // entry. The value is the first such edge, for the message.
    std::map<std::pair<size_t, size_t>, const XmlItem*> joined;
    bool directed = false;
    int bare = 0;
    for (const XmlItem& e : g.edges) {
      const std::string name = e.hasId ? "ребро " + Quoted(e.id) : "ребро";
      const std::string where = At(e.line) + name + ": ";
      if (!e.hasSource || !e.hasTarget) throw Refused{where + "не указан " + (e.hasSource ? "target" : "source")};
      const auto from = indexOfId.find(e.source), to = indexOfId.find(e.target);
      if (from == indexOfId.end() || to == indexOfId.end())
        throw Refused{where + "узла " + Quoted(from == indexOfId.end() ? e.source : e.target) + " нет в графе"};
      // The edge's own attribute goes before the graph's default, so one file can mix both kinds.
      const bool arc = e.directed.value_or(g.directedByDefault);
      directed = directed || arc;
      // minmax returns references, here to values in indexOfId, which stays unchanged during this
      // loop.
      const auto pair = std::minmax(from->second, to->second);
      if (const auto [it, fresh] = joined.emplace(pair, &e); !fresh) {
        const XmlItem& other = *it->second;
        const std::string nodesNamed = Int(nodes[from->second].number) + " и " + Int(nodes[to->second].number);
        // Chooses the message only; the edge is refused either way. Arcs a to b and b to a get the
        // text about opposite arcs, while a to b given twice, or a pair with an undirected edge,
        // gets the one about nodes already joined.
        const bool both =
            arc && other.directed.value_or(g.directedByDefault) && other.source == e.target && e.source != e.target;
        throw Refused{where + (both ? "дуги в обе стороны между узлами " + nodesNamed + " (вторая в строке " +
                                          Int(other.line) + "): ориентированный граф не читается как неориентированный"
                                    : "узлы " + nodesNamed + " уже соединены (строка " + Int(other.line) +
                                          "), а в базе данных между двумя узлами одна линия")};
      }
      const Values v = ValuesOf(e, keys, name + ": ");
      // Display stays 0 when neither the edge nor a default gives it.
      LineIn l{from->second, to->second, 0, {}};
      if (v.of[kDisplay])
        l.display = int16_t(Ranged(v.of[kDisplay], INT16_MIN, INT16_MAX, "признак отображения", where));
      if (v.of[kChannels])
        l.groups = Groups(*v.of[kChannels], where);
      else
        ++bare;
      lines.push_back(std::move(l));
    }

    // Built from the end of the document, so that the heads of the lists, which the
    // program writes first, are what the document gives first.
    NetDatabase db;
    // Turns the indexes of LineIn into nodes, so it must be filled completely before the lines are
    // added.
    std::vector<NetNode*> made(nodes.size());
    // The test comes before the decrement, so the unsigned index runs from the last element down
    // to 0 without wrapping. Nodes A, B, C are added as C, B, A, which leaves A at the head.
    for (size_t i = nodes.size(); i-- > 0;) {
      made[i] = db.AddNode(nodes[i].number);
      made[i]->Lat = nodes[i].lat;
      made[i]->Lon = nodes[i].lon;
      made[i]->Marker = nodes[i].marker;
    }
    for (size_t i = lines.size(); i-- > 0;) {
      // AddLine also puts the links at the heads of the nodes' lists, so they end up in document
      // order too.
      NetLine* l = db.AddLine(made[lines[i].start], made[lines[i].end]);
      l->Display = lines[i].display;
      for (size_t k = lines[i].groups.size(); k-- > 0;)
        NetDatabase::AddGroup(l, lines[i].groups[k].first, lines[i].groups[k].second);
    }
    // Adding nodes and lines is not relied on for the counts; they are set here, and both fit
    // because of the limits checked at the start.
    db.NodeCount = int16_t(nodes.size());
    db.LineCount = int16_t(lines.size());
    // Must follow the setting of all coordinates, since it works from the nodes as they are now.
    db.RecomputeExtent();

    // The size is that of the formatted text with two bytes added for each string, and it is known
    // before the caller's database is replaced.
    size_t bytes = 0;
    for (const std::string& s : FormatDatabase(db)) bytes += s.size() + 2;
    if (bytes > files::kNetworkDatabaseMax)
      throw Refused{"база данных заняла бы " + Int(long(bytes / (1024 * 1024))) +
                    " Мбайт, а программа читает файл базы не больше " +
                    Int(long(files::kNetworkDatabaseMax / (1024 * 1024))) + " Мбайт"};

    // Notes are gathered only once nothing more can be refused, so a refusal returns an error
    // without notes.
    if (!keys.of[kNumber])
      result.notes.push_back("Номера узлам даны по порядку в файле: от 1 до " + Int(long(nodes.size())) + ".");
    if (unmarked)
      result.notes.push_back("Признак обозначения не задан у " + Count(unmarked, "узла", "узлов", "узлов") +
                             ": записано -1.");
    if (rounded)
      result.notes.push_back("Координаты округлены до целых секунд (" +
                             Count(rounded, "значение", "значения", "значений") + ").");
    if (directed) result.notes.push_back("Граф ориентированный: каждая дуга записана линией от ее начала к концу.");
    if (bare)
      result.notes.push_back("Каналы не заданы у " + Count(bare, "ребра", "ребер", "ребер") +
                             ": записаны линии без каналов.");
    // The caller's database is replaced only here, when the new one is complete.
    out = std::move(db);
    result.ok = true;
  } catch (const Refused& r) {
    // A refusal still empties the caller's database, so what it held before is gone; Clear leaves
    // its counts and extent as they were. Other exceptions, such as running out of memory, are not
    // caught here.
    out.Clear();
    result.error = r.message;
  }
  return result;
}

}  // namespace network
