// The maximum connected flow: augmenting routes found by a search in layers (every
// node of a layer is scanned before any of the next, nodes in node-list order,
// links in list order), a node other than the sink being labelled only from a node
// less than relays lines away from the source.
#include <cstdlib>

#include "network/netalgo.h"

namespace network {

bool HasKind(const FlowKinds& kinds, int16_t kind) {
  for (int16_t k : kinds)
    if (k == kind) return true;
  return false;
}

int64_t LineCapacity(const NetLine* line, const FlowKinds& kinds) {
  int64_t cap = 0;
  for (const ChannelGroup* g = line->Channels; g; g = g->Next)
    if (HasKind(kinds, g->Kind)) cap += g->Count;
  return cap;
}

FlowKinds KindsOf(const NetDatabase& db) {
  FlowKinds kinds;
  for (const NetLine* l = db.Lines; l; l = l->Next)
    for (const ChannelGroup* g = l->Channels; g; g = g->Next)
      if (g->Kind >= 1 && !HasKind(kinds, g->Kind)) kinds.push_back(g->Kind);
  return kinds;
}

namespace {

// The flow of the line seen from `from` towards the other end.
int64_t Oriented(const NetLine* line, const NetNode* from) {
  return line->Start == from ? line->Flow : -int64_t(line->Flow);
}

void AddOriented(NetLine* line, const NetNode* from, int64_t z) {
  if (line->Start == from)
    line->Flow = int32_t(line->Flow + z);
  else
    line->Flow = int32_t(line->Flow - z);
}

}  // namespace

int64_t MaxConnectedFlow(NetDatabase& db, NetNode* source, NetNode* sink, int relays, const FlowKinds& kinds) {
  const int64_t P = int64_t(relays) + 1;
  for (NetLine* l = db.Lines; l; l = l->Next) l->Flow = 0;

  int64_t U = 0;
  for (NodeLink* k = source->Links; k; k = k->Next) U += LineCapacity(k->Line, kinds);

  for (;;) {
    for (NetNode* n = db.Nodes; n; n = n->Next) {
      n->Pred = nullptr;
      n->PredLine = nullptr;
      n->Label = 0;
      n->Layer = 0;
    }
    source->Label = -U;
    int64_t X = 0;
    int64_t deepest = 0;  // the greatest layer labelled so far
    // Nodes of layer X are labelled only while layer X - 1 is scanned, so during the
    // scan of layer X the unscanned nodes of that layer can only be used up: a cursor
    // that walks the node list once per layer meets them in node-list order, just as
    // a walk from the head for every node would.
    NetNode* cursor = db.Nodes;
    while (sink->Label == 0) {
      NetNode* Y = cursor;
      while (Y && !(Y->Label < 0 && Y->Layer == X)) Y = Y->Next;
      if (Y) {
        cursor = Y->Next;
        for (NodeLink* k = Y->Links; k && sink->Label == 0; k = k->Next) {
          NetNode* V = k->Neighbour;
          if (V->Label != 0 || !(Y->Layer < P - 1 || V == sink)) continue;
          const int64_t r = Oriented(k->Line, Y);
          const int64_t c = LineCapacity(k->Line, kinds);
          if (r < 0 || (r >= 0 && r < c)) {
            V->Pred = Y;
            V->PredLine = k->Line;
            const int64_t have = std::llabs(Y->Label);
            V->Label = -(have < c - r ? have : c - r);
            V->Layer = Y->Layer + 1;
            if (V->Layer > deepest) deepest = V->Layer;
          }
        }
        Y->Label = -Y->Label;
      } else {
        ++X;
        cursor = db.Nodes;
        // Past the deepest layer labelled nothing can be found any more, whatever P.
        if (X >= P || X > deepest) break;
      }
    }
    if (sink->Label == 0) break;

    const int64_t Z = std::llabs(sink->Label);
    // The flow goes over the line each node was labelled through. Without two lines
    // between the same nodes that is the first link from the predecessor to the node;
    // with them, taking the first link could overload it and label the same route for
    // ever.
    for (NetNode* V = sink; V != source && V->Pred;) {
      AddOriented(V->PredLine, V->Pred, Z);
      V = V->Pred;
    }
  }

  for (NetLine* l = db.Lines; l; l = l->Next) l->Display = l->Flow < 0 ? -1 : (l->Flow > 0 ? 1 : 0);

  int64_t total = 0;
  for (NodeLink* k = source->Links; k; k = k->Next) total += std::llabs(int64_t(k->Line->Flow));
  return total;
}

}  // namespace network
