// The minimum-hop routes: hop distances from the source by layers, then a walk back
// from the sink that marks, hop by hop, every line towards a node one hop nearer
// the source, so the lines of all shortest routes are marked, not only one.
#include <cstdlib>

#include "network/netalgo.h"

namespace network {

namespace {
constexpr int32_t kUnmet = -32767;  // a node the search has not met yet
}

int ShortestRoutes(NetDatabase& db, int source, int sink) {
  for (NetLine* l = db.Lines; l; l = l->Next) l->Display = 0;
  NetNode* sinkNode = nullptr;
  for (NetNode* n = db.Nodes; n; n = n->Next) {
    if (n->Number == sink && !sinkNode) sinkNode = n;
    n->Layer = n->Number == source ? 0 : kUnmet;
  }

  for (int32_t d = 0;; ++d) {
    bool changed = false;
    for (NetNode* n = db.Nodes; n; n = n->Next) {
      if (n->Layer != d) continue;
      for (NodeLink* k = n->Links; k; k = k->Next) {
        NetNode* v = k->Neighbour;
        if (v->Layer == kUnmet || d + 1 < v->Layer) {
          v->Layer = d + 1;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
  if (!sinkNode) return 0;

  const int32_t k = sinkNode->Layer;
  int32_t d = -k;
  sinkNode->Layer = -k;
  for (; d < 0; ++d) {
    for (NetNode* c = db.Nodes; c; c = c->Next) {
      if (c->Layer != d) continue;
      for (NodeLink* link = c->Links; link; link = link->Next) {
        NetNode* v = link->Neighbour;
        if (link->Line->Display == 0 && std::abs(v->Layer) == std::abs(d + 1)) {
          v->Layer = d + 1;
          link->Line->Display = v->Number > c->Number ? -1 : 1;
        }
      }
    }
  }
  return k == kUnmet ? 0 : k;
}

}  // namespace network
