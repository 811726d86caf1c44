// The text round trip through GLPK's readers and writers, and its error reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "platform/glpk/glpk_bridge.h"

namespace {

// max 3x + 2y, x + y <= 4, x + 3y <= 6, y integer.
glpk::Problem SmallProblem() {
  glpk::Problem p = glpk::NewProblem();
  glp_set_obj_dir(p.get(), GLP_MAX);
  glp_add_rows(p.get(), 2);
  glp_set_row_bnds(p.get(), 1, GLP_UP, 0, 4);
  glp_set_row_bnds(p.get(), 2, GLP_UP, 0, 6);
  glp_add_cols(p.get(), 2);
  // GLPK fixes a new column at zero, so without these lower bounds both variables would stay 0 and
  // so would the objective.
  for (int j = 1; j <= 2; ++j) glp_set_col_bnds(p.get(), j, GLP_LO, 0, 0);
  glp_set_col_kind(p.get(), 2, GLP_IV);
  glp_set_obj_coef(p.get(), 1, 3);
  glp_set_obj_coef(p.get(), 2, 2);
  // GLPK counts from 1 and ignores element 0 of each array. The four triplets are row 1: x + y,
  // and row 2: x + 3y.
  const int ia[] = {0, 1, 1, 2, 2}, ja[] = {0, 1, 2, 1, 2};
  const double ar[] = {0, 1, 1, 1, 3};
  glp_load_matrix(p.get(), 4, ia, ja, ar);
  return p;
}

TEST(GlpkBridge, EveryFormatReadsBackWhatItWrote) {
  for (glpk::Format f : {glpk::Format::FreeMps, glpk::Format::FixedMps, glpk::Format::CplexLp}) {
    SCOPED_TRACE(static_cast<int>(f));
    glpk::Problem p = SmallProblem();
    const std::string text = glpk::Write(p.get(), f);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::string error;
    glpk::Problem q = glpk::Read(text, f, "task", error);
    // A fatal check, because every line below dereferences q.
    ASSERT_NE(q, nullptr) << error;
    EXPECT_EQ(glp_get_num_rows(q.get()), 2);
    EXPECT_EQ(glp_get_num_cols(q.get()), 2);
    // MPS has no word for the direction: GLPK reads every MPS problem as a minimisation.
    EXPECT_EQ(glp_get_obj_dir(q.get()), f == glpk::Format::CplexLp ? GLP_MAX : GLP_MIN);
    // Set again for the two MPS formats: minimising with both variables at least 0 would give 0,
    // not 12.
    glp_set_obj_dir(q.get(), GLP_MAX);
    EXPECT_EQ(glp_get_col_kind(q.get(), 1), GLP_CV);
    EXPECT_EQ(glp_get_col_kind(q.get(), 2), GLP_IV);
    EXPECT_EQ(glp_get_row_ub(q.get(), 2), 6);
    glpk::Messages quiet;
    // The simplex solves the relaxation and ignores that y is integer. The optimum is integral
    // anyway: vertex (4, 0) gives 12, while (3, 1) gives 11.
    glp_simplex(q.get(), nullptr);
    EXPECT_DOUBLE_EQ(glp_get_obj_val(q.get()), 12);  // x = 4, y = 0
  }
}

TEST(GlpkBridge, AFaultyTextIsRefusedWithGlpksReasonUnderTheUsersName) {
  const struct {
    const char* name;
    glpk::Format format;
    const char* text;
  } cases[] = {
      {"lp without an objective", glpk::Format::CplexLp, "subject to\n c: x + y <= 1\nend\n"},
      {"lp with a bad token", glpk::Format::CplexLp, "maximize\n obj: x + y\nsubject to\n c: x + y <= @\nend\n"},
      {"mps with an unknown section", glpk::Format::FreeMps, "NAME t\nROWS\n N obj\nWHAT\nENDATA\n"},
      {"empty mps", glpk::Format::FixedMps, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(glpk::Read(c.text, c.format, "problem.lp", error), nullptr);
    EXPECT_NE(error.find("problem.lp"), std::string::npos) << error;
    // The reader works on a scratch file, whose name must not show through in place of the user's.
    EXPECT_EQ(error.find("sorvata-glpk"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(GlpkBridge, MessagesAreCollectedAndNestedScopesRestoreTheOuterOne) {
  glpk::Messages outer;
  {
    glpk::Messages inner;
    glp_printf("inner\n");
    EXPECT_EQ(inner.Text(), "inner\n");
  }
  // The inner scope has ended, so this text goes to the outer one. The exact match below also
  // shows that the inner text is not passed outward.
  glp_printf("outer\n");
  EXPECT_EQ(outer.Text(), "outer\n");
}

}  // namespace

namespace {

TEST(GlpkBridge, ATemporaryDirectoryThatCannotBeUsedIsAFileErrorNamingIt) {
  const char* old = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", "/nonexistent-scratch-dir", 1);
  glpk::Problem p = SmallProblem();
  // A try block instead of EXPECT_THROW, so that the operation and the message can be examined.
  try {
    glpk::Write(p.get(), glpk::Format::CplexLp);
    ADD_FAILURE() << "written without a scratch file";
  } catch (const files::FileError& e) {
    EXPECT_EQ(e.op, "create");
    EXPECT_NE(std::string(e.what()).find("\"/nonexistent-scratch-dir\""), std::string::npos) << e.what();
  }
  std::string error;
  EXPECT_THROW(glpk::Read("", glpk::Format::CplexLp, "task.lp", error), files::FileError);
  // A variable that was unset is removed again, not left as an empty string.
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace

namespace {

// The descriptors of the process that still name a file under `dir`.
size_t OpenUnder(const std::filesystem::path& dir) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    // The error code form does not throw when a descriptor has closed since it was listed, as the
    // iterator's own may.
    const std::string target = std::filesystem::read_symlink(e.path(), ec).string();
    // A prefix match also counts a file removed while still open: Linux then shows its old path
    // with " (deleted)" after it.
    if (!ec && target.rfind(dir.string(), 0) == 0) ++n;
  }
  return n;
}

// A call GLPK does not take (a row that is not there) ends the process unless
// guarded.
void InvalidCall(glp_prob* p) { glp_set_row_bnds(p, 7, GLP_UP, 0, 1); }

TEST(GlpkGuard, AFaultEndsTheBodyNotTheProcessAndGlpkWorksAfterIt) {
  glpk::Messages said;
  glpk::Problem before = SmallProblem();
  const unsigned long environment = glpk::Environment();
  bool after = false;
  try {
    glpk::Guarded([&] {
      // SmallProblem has two rows, so row 7 is invalid. The long jump leaves the body here and the
      // assignment below is never reached.
      InvalidCall(before.get());
      after = true;
    });
    ADD_FAILURE() << "no fault";
  } catch (const glpk::Fault& fault) {
    EXPECT_NE(std::string(fault.what()).find("glp_set_row_bnds"), std::string::npos) << fault.what();
    EXPECT_EQ(std::string(fault.what()).find("Error detected in file"), std::string::npos) << fault.what();
  }
  EXPECT_FALSE(after);
  EXPECT_NE(glpk::Environment(), environment);
  // The environment was reset: the old problem is GLPK's no more (its deleter
  // leaves it), a new one solves, and the scope still collects GLPK's messages.
  before.reset();
  glpk::Problem p = SmallProblem();
  glp_smcp sm;
  glp_init_smcp(&sm);
  sm.msg_lev = GLP_MSG_ALL;
  // The scope already holds the text of the fault, so only growth from this length shows that the
  // hook was installed again after the reset.
  const size_t said0 = said.Text().size();
  glpk::Guarded([&] { glp_simplex(p.get(), &sm); });
  EXPECT_DOUBLE_EQ(glp_get_obj_val(p.get()), 12);
  EXPECT_GT(said.Text().size(), said0);
}

TEST(GlpkGuard, WithNoMessagesScopeAFaultStillSaysWhy) {
  glpk::Problem p = SmallProblem();
  // When the test ends p still has its pointer, but its deleter sees a newer environment number
  // and does not free it twice.
  EXPECT_THROW(glpk::Guarded([&] { InvalidCall(p.get()); }), glpk::Fault);
}

TEST(GlpkGuard, ANestedGuardLandsInTheOuterOne) {
  glpk::Problem p = SmallProblem();
  bool innerReturned = false;
  EXPECT_THROW(glpk::Guarded([&] {
                 // The jump goes straight to the outer guard. A Fault thrown from the inner one
                 // would meet the outer noexcept wrapper and terminate the process.
                 glpk::Guarded([&] { InvalidCall(p.get()); });
                 innerReturned = true;
               }),
               glpk::Fault);
  EXPECT_FALSE(innerReturned);
  // Both guards are gone: a later one catches again.
  glpk::Problem q = SmallProblem();
  // This needs the new q, because the first fault already freed the problem behind p.
  EXPECT_THROW(glpk::Guarded([&] { InvalidCall(q.get()); }), glpk::Fault);
}

// GLPK's MPS reader fails an assertion on a free, fixed or binary bound given twice.
TEST(GlpkGuard, AReaderFaultIsARefusalNamingTheLineAndLeavesNoScratchFile) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  // Resolved and created before TMPDIR is changed, since the standard library may consult that
  // variable. The process number keeps parallel runs apart, so the emptiness check sees this run's
  // files alone.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("glpk-guard-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("TMPDIR", dir.c_str(), 1);
  for (const char* bound : {"FR bnd x", "FX bnd x 3", "BV bnd x"}) {
    SCOPED_TRACE(bound);
    const std::string text = std::string("NAME t\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\n") +
                             "BOUNDS\n " + bound + "\n " + bound + "\nENDATA\n";
    std::string error;
    EXPECT_EQ(glpk::Read(text, glpk::Format::FreeMps, "twice.mps", error), nullptr);
    // Searching backwards from position 0 matches only at the start, so the message must begin
    // with the name and line.
    EXPECT_EQ(error.rfind("twice.mps:11: внутренняя ошибка GLPK (", 0), 0u) << error;
    EXPECT_EQ(error.find("sorvata-glpk"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // An empty directory is not enough: a file unlinked but never closed, its close skipped by the
    // jump, would show only here.
    EXPECT_EQ(OpenUnder(dir), 0u);
    // Once is a problem GLPK reads.
    const std::string once = text.substr(0, text.rfind(" " + std::string(bound))) + "ENDATA\n";
    // The text was cut at the last occurrence of the bound and closed with ENDATA, so one copy
    // remains. Its success shows that the repetition, not the bound type, causes the refusal.
    EXPECT_NE(glpk::Read(once, glpk::Format::FreeMps, "once.mps", error), nullptr) << error;
  }
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
