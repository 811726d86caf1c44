// The network database: nodes placed by latitude and longitude, lines between
// pairs of nodes with channels of numbered kinds, kept as singly linked heap lists
// exactly as the program has always kept them (every new element goes to the head
// of its list, so a load followed by a save writes everything in reverse order).
// Also the degree notation <deg>.<min><sec> and its conversion to radians, and the
// extent of the scheme. Nothing here touches the screen or the files.
#pragma once
#include <cstdint>
#include <memory>

namespace network {

struct NetNode;
struct NetLine;

// One kind of channel on a line and how many channels of it the line has.
struct ChannelGroup {
  int16_t Kind = 0;   // TK, a positive number chosen by the user
  int16_t Count = 0;  // QK
  ChannelGroup* Next = nullptr;
};

// An entry of a node's Links: one for every line that ends at the node.
struct NodeLink {
  NetNode* Neighbour = nullptr;  // the node at the other end of the line
  NetLine* Line = nullptr;
  NodeLink* Next = nullptr;
};

struct NetLine {
  NetNode* Start = nullptr;  // the node typed as NNL when the line was entered
  NetNode* End = nullptr;    // NKL
  // Channels of the last maximum flow, signed: > 0 from Start to End, < 0 from End
  // to Start. Wider than the 16-bit values of the data so that channel sums never
  // wrap.
  int32_t Flow = 0;
  // 0 static, non-zero dynamic; the network tasks write -1, 0 or 1, -1 meaning
  // dynamic from End towards Start.
  int16_t Display = 0;
  ChannelGroup* Channels = nullptr;
  NetLine* Next = nullptr;
};

struct NetNode {
  int16_t Number = 0;
  int16_t Marker = -1;  // 0 circle, 3 triangle, 4 square; -1 until entered
  double Lat = 100.0;   // degree notation
  double Lon = 200.0;
  // Scratch of the flow and route searches.
  NetNode* Pred = nullptr;
  NetLine* PredLine = nullptr;  // the line over which the node was labelled
  int64_t Label = 0;
  int32_t Layer = 0;
  NodeLink* Links = nullptr;
  NetNode* Next = nullptr;
};

// The database of one run of the network program. It owns every node, link, line
// and channel group reachable from Nodes and Lines.
class NetDatabase {
 public:
  NetDatabase() = default;
  ~NetDatabase();
  NetDatabase(const NetDatabase&) = delete;
  NetDatabase& operator=(const NetDatabase&) = delete;
  NetDatabase(NetDatabase&& other) noexcept;
  NetDatabase& operator=(NetDatabase&& other) noexcept;
  void Swap(NetDatabase& other) noexcept;

  NetNode* Nodes = nullptr;  // head first
  NetLine* Lines = nullptr;
  int16_t NodeCount = 0;  // as of the last load or save
  int16_t LineCount = 0;
  double MinLat = 0, MinLon = 0;    // degree notation
  double LatSpan = 0, LonSpan = 0;  // degree notation

  // Whatever the scheme display keeps from one dynamic display to the next (its
  // list of animated lines). It belongs to the run of the program, so it is gone
  // when the program is entered again; the database's own operations never touch it.
  std::shared_ptr<void> SchemeState;

  // Frees every node, link, line and channel group (the counts, the extent and the
  // scheme state are left as they are).
  void Clear();

  bool Empty() const { return Nodes == nullptr; }

  // A new node (Marker -1, Lat 100.0, Lon 200.0) at the head of the node list.
  NetNode* AddNode(int16_t number);
  // The first node from the head whose number is `number`; nullptr when absent.
  NetNode* FindNumber(int number) const;

  // A new line from start to end (Flow 0, Display 0, no channels) at the head of
  // the line list, with a link at the head of each end node's Links: the start
  // node's names the end node, the end node's names the start node.
  NetLine* AddLine(NetNode* start, NetNode* end);
  // The first line from the head joining the nodes numbered a and b, in either
  // orientation; nullptr when there is none.
  NetLine* FindLine(int a, int b) const;

  // A new group at the head of the line's channels.
  static ChannelGroup* AddGroup(NetLine* line, int16_t kind, int16_t count);
  // The first group of that kind; nullptr when there is none.
  static ChannelGroup* FindGroup(const NetLine* line, int16_t kind);
  // Unlinks and frees the group (which must belong to the line).
  static void RemoveGroup(NetLine* line, ChannelGroup* group);

  // Removes the line from the line list and the two link entries naming its ends,
  // then frees it with its channel groups.
  void RemoveLine(NetLine* line);
  // Removes the node from the node list; for each of its links in list order removes
  // from the neighbour's Links the first entry naming the node, and removes and frees
  // the link's line; then frees the node.
  void RemoveNode(NetNode* node);

  int CountNodes() const;
  int CountLines() const;

  // MinLat, MinLon, LatSpan and LonSpan from all nodes (the maxima start at 0 and
  // the minima at 100.0 and 200.0, as the program has always done).
  void RecomputeExtent();
};

// pi as the program has always written it.
constexpr double kPi = 3.14159265359;

// <deg>.<min><sec> to radians. The minutes and seconds are the decimal digit groups
// of the number as written: 37.3700 is 37 degrees 37 minutes 0 seconds although its
// binary form lies slightly below 37.37; 55.45305 is 55 degrees 45'30.5".
double DmsToRad(double x);
// Radians to <deg>.<min><sec>, seconds rounded, 60 seconds and 60 minutes carried.
double RadToDms(double r);

// Counts of channel groups written five to a row in the database file.
inline int ChannelRows(int groups) { return (groups + 4) / 5; }

}  // namespace network
