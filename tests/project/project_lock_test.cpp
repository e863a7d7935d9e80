/*
 * Tests project_lock, which lets one writer at a time hold a project file and records the holder's
 * name and pid for project_holder to read. A refused take throws project_busy, which carries the
 * holder text and the file name in every language. A moved lock passes on its hold, release frees
 * the project, and a holder killed with SIGKILL leaves the project free to take.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "project/project_lock.h"
#include "support/temp_dir.h"

namespace pixora {
namespace {

TEST(ProjectLock, OneWriterAtATimeAndTheRefusalNamesTheHolder) {
    test::temp_dir dir;
    const auto cc = dir / "hall.cc";
    std::ofstream(cc) << "";
    // No lock has been taken yet, so no holder is named.
    EXPECT_EQ(project_holder(cc), "");

    project_lock first = project_lock::take(cc, "pixora-cli wire", language::en);
    ASSERT_TRUE(first.held());
    const std::string holder = project_holder(cc);
    EXPECT_NE(holder.find("pixora-cli wire (pid " + std::to_string(::getpid())), std::string::npos)
        << holder;

    for (language l : {language::cn, language::en, language::big}) {
        // The refusal must carry the holder text and the file name in each language.
        try {
            project_lock::take(cc, "pixora", l);
            FAIL() << "a second writer got the project";
        } catch (const project_busy& e) {
            EXPECT_EQ(e.holder(), holder);
            EXPECT_NE(std::string(e.what()).find(holder), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("hall.cc"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(project_holder(cc), holder) << "a refused writer must not touch the holder's name";

    project_lock moved = std::move(first);
    // The moved-from lock no longer holds; only moved owns the hold.
    EXPECT_FALSE(first.held());
    moved.release();
    EXPECT_EQ(project_holder(cc), "");
    EXPECT_TRUE(project_lock::take(cc, "pixora", language::en).held());
}

TEST(ProjectLock, AHolderThatCrashedLeavesTheProjectFree) {
    test::temp_dir dir;
    const auto cc = dir / "hall.cc";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = project_lock::take(cc, "crashing writer", language::en);
        char c = 1;
        (void)::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child holds the lock, so the busy check below cannot race it.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_THROW(project_lock::take(cc, "pixora", language::en), project_busy);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The killed child never released its lock, yet a new take succeeds.
    EXPECT_TRUE(project_lock::take(cc, "pixora", language::en).held());
}

}  // namespace
}  // namespace pixora
