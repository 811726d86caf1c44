// Export and import of the network database from the command line.
#include <cmath>

#include "network/exchange.h"
#include "network/netexchange.h"
#include "network/netfile.h"
#include "network/task_checks.h"
#include "platform/files/files.h"

namespace network {

namespace {

// The largest GraphML file read: a graph of the largest database the program reads,
// with the markup around its values.
constexpr size_t kGraphMLMax = 4 * files::kNetworkDatabaseMax;

// A temporary name `stem`, `stem`1, ... + `ext` that is no file of the user's and
// not the target (a database may well be called "prom").
std::string FreeTempName(const std::string& stem, const std::string& ext, const std::string& target) {
  for (int i = 0; i < 100; ++i) {
    std::string n = stem + (i == 0 ? std::string() : std::to_string(i)) + ext;
    if (!files::Exists(n) && !files::SameName(n, target)) return n;
  }
  return stem + ext;  // TempFile then says that the name is taken
}

// A node that is no place on the earth: the words of the refusal for the first such
// node of the file (the last of the list), else "".
std::string PlaceRefusal(const NetDatabase& db) {
  std::string why;
  for (const NetNode* n = db.Nodes; n; n = n->Next) {
    if (std::fabs(StoredDegrees(n->Lat)) > 90)
      why = "у узла " + std::to_string(n->Number) + " широта " + files::Fixed(n->Lat, 0, 4) +
            " вне пределов -90..90 градусов";
    else if (std::fabs(StoredDegrees(n->Lon)) > 180)
      why = "у узла " + std::to_string(n->Number) + " долгота " + files::Fixed(n->Lon, 0, 4) +
            " вне пределов -180..180 градусов";
  }
  return why;
}

}  // namespace

int ExportNetworkBatch(kit::Batch& batch, const std::string& database, ExchangeFormat format) {
  if (const std::string why = kit::Batch::ReadableFileRefusal(database); !why.empty()) return batch.Refuse(why);
  NetDatabase db;
  if (const std::string why = LoadRefusal(database, ReadDatabaseText(database), db); !why.empty())
    return batch.Refuse(why);
  const std::string target = database + (format == ExchangeFormat::GeoJson ? ".geojson" : ".graphml");
  if (const std::string why = PlaceRefusal(db); !why.empty())
    return batch.Refuse("Файл \"" + target + "\" не записан: " + why + ".");
  const std::string text = format == ExchangeFormat::GeoJson ? GeoJsonText(db) : GraphMLText(db);
  files::TempFile tmp(FreeTempName("prom", "", target));
  tmp.Out().Write(text);
  tmp.Commit(target, files::Exists(target));
  batch.Line("Записан файл " + target);
  return kit::kSolved;
}

int ImportNetworkBatch(kit::Batch& batch, const std::string& graph, const std::string& database, bool replace) {
  if (const std::string why = kit::Batch::ReadableFileRefusal(graph); !why.empty()) return batch.Refuse(why);
  const bool exists = files::Exists(database);
  if (exists && !replace)
    return batch.Refuse("Файл \"" + database + "\" уже существует; чтобы заменить его, укажите --replace.");
  files::CheckWritable(database);
  std::string text;
  files::ReadWhole(graph, text, kGraphMLMax);
  NetDatabase db;
  const GraphRead r = ReadGraphML(text, db);
  if (!r.ok) return batch.Refuse("Файл \"" + graph + "\" не импортирован: " + r.error + ".");
  files::TempFile tmp(FreeTempName("prom", ".isx", database));
  for (const std::string& s : FormatDatabase(db)) tmp.Out().WriteLine(s);
  tmp.Commit(database, exists);
  batch.Line("Записан файл " + database);
  for (const std::string& note : r.notes) batch.Line(note);
  return kit::kSolved;
}

}  // namespace network
