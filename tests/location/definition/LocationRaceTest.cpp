/*
 * Puts the local copy under contention in two ways. The first test starts several processes with
 * several threads each, lets them all build a definition while the copy is missing, and adds up
 * how many times it was written. The second keeps replacing the copy while a reader without a lock
 * checks that it sees one complete version or the other.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/ChildProcess.h"
#include "common/FakeExtension.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "conn/LocationDefinition.h"

namespace {

// With 8 threads each, 32 constructors compete for a single creation. Separate processes are
// needed because a lock in memory alone would already order the threads of one process.
constexpr int PROCESSES = 4;
constexpr int THREADS = 8;

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// One process of the race: its threads start together once the go file appears; each builds
// the definition, reads the local copy whole and finds an entry in it. Writes the number of
// copies this process wrote to the result file; exits 0 when every thread saw the whole copy.
int raceInProcess(const vesktest::RootDataDir& root, const std::string& expected, int index) {
  vesktest::LogCapture log(4);
  while (!exists(root.file("go"))) usleep(1000);
  // Works as a barrier: a thread counts itself in and then yields until all have arrived, so the
  // constructors overlap as closely as possible.
  std::atomic<int> ready{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < THREADS) std::this_thread::yield();
      veskl::LocationDefinition definition("", true);
      if (vesktest::readFile(definition.getFileName()) != expected) failures.fetch_add(1);
      if (definition.getServiceDestination(std::string("Upload")).getXHostName() != "mn.dravik.test")
        failures.fetch_add(1);
    });
  for (std::thread& thread : threads) thread.join();
  // Written after the joins, when no thread can log any more, so the count is final.
  root.write("written" + std::to_string(index),
             std::to_string(log.textsStartingWith("vesk:[INFO] msg: DOCUMENT FILE SAVED").size()));
  return failures.load() == 0 ? 0 : 1;
}

}  // namespace

TEST(LocationCreationRace, ConcurrentProcessesAndThreadsWriteTheCopyOnce) {
  vesktest::RootDataDir root("", "_Dravik.SP_LOCATION_DEFINITION_FILE = provider.xml\n");
  vesktest::FakeExtension extension;
  extension.locale = veskl::SystemLocale("US", "MN");
  vesktest::ScopedExtension scoped(&extension);
  root.write("conn/provider.xml", vesktest::readFile(vesktest::locationData("provider.xml")));
  const std::string expected = vesktest::readFile(vesktest::locationData("local-US-MN.xml"));

  std::vector<pid_t> children;
  for (int p = 0; p < PROCESSES; ++p) {
    const pid_t pid = vesktest::startChild([&] { return raceInProcess(root, expected, p); });
    ASSERT_GE(pid, 0);
    children.push_back(pid);
  }
  // Created once all children are started; until then they poll for it, which keeps an early child
  // from making the copy alone.
  root.write("go", "");
  int written = 0;
  for (int p = 0; p < PROCESSES; ++p) {
    // Waiting comes first because a child writes its result file as its last step.
    const int status = vesktest::waitForChild(children[p]);
    ASSERT_NE(status, -1);
    EXPECT_EQ(status, 0) << "process " << p;
    written += std::stoi(root.read("written" + std::to_string(p)));
  }
  EXPECT_EQ(written, 1);
  EXPECT_EQ(root.read("conn/serviceProviderDravikLocationDefinition.xml"), expected);
  // A second write would have moved the first copy to .bak, so its absence confirms the count from
  // the log.
  EXPECT_FALSE(exists(root.file("conn/serviceProviderDravikLocationDefinition.bak")));
}

// Readers that take no lock find a whole copy at every moment while it is being replaced.
TEST(LocationReplacementRace, ConcurrentReadersAlwaysFindAWholeCopy) {
  vesktest::RootDataDir root;
  veskl::LocationDefinition definition("", std::string("/any"));
  // Different letters and lengths make a truncated, empty or mixed read differ from both versions.
  const std::string copies[] = {std::string(5000, 'a'), std::string(9000, 'b')};
  std::string first = copies[0];
  // The first copy must be in place before the reader starts, or a missing file would be counted
  // as torn.
  definition.writeDocumentToFile(&first);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done.load()) {
      const std::string seen = root.read("conn/serviceProviderDravikLocationDefinition.xml");
      if (seen != copies[0] && seen != copies[1]) torn.fetch_add(1);
    }
  });
  for (int i = 1; i <= 200; ++i) {
    // The loop starts at 1 so that its first write is the 'b' version over the initial 'a'
    // version, and each later write changes the content again.
    std::string next = copies[i % 2];
    definition.writeDocumentToFile(&next);
  }
  done = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}
