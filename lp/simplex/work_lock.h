// The lock that one solve holds on its directory's working files: the simplex
// files SIMPL.ISX and S.ISX, and beside them the iteration log iterativ.txt and the
// game's duelplan files, all of fixed names. Every solve that writes any of them
// (the LP program in both editions, the game program) takes it first.
#pragma once
#include "platform/files/files.h"

namespace simplex {

inline constexpr const char* kWorkLockFile = "SIMPL.LCK";
inline constexpr const char* kWorkFilesBusy =
    "В каталоге уже идет решение другой задачи: рабочие файлы решения заняты.";

// Held until it goes out of scope; files::FileError with kWorkFilesBusy when
// another solve in the directory holds it. The working files a killed run noted
// (NoteWorkFile) are removed when the lock is taken over.
inline files::WorkLock LockWorkFiles() {
  return files::WorkLock(kWorkLockFile, kWorkFilesBusy, {"SIMPL.ISX", "S.ISX", "duelplan.isx", "duelplan.REZ"});
}

// Called right before a working file is made, under the lock.
inline void NoteWorkFile(std::string_view name) { files::NoteLockedFile(kWorkLockFile, name); }

}  // namespace simplex
