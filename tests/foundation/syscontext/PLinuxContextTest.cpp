#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "cmn/PLinuxSystemContext.h"
#include "foundation/syscontext/Fixtures.h"

namespace {

using veskl::PLinuxSystemContext;
using vesktest::outcome;

// A fake root holding the three information files; a file given as nullptr is left out.
class InfoTree {
 public:
  InfoTree(const char* partition, const char* systemId, const char* model) {
    ::mkdir(dir.file("proc").c_str(), 0755);
    ::mkdir(dir.file("proc/ppc64").c_str(), 0755);
    ::mkdir(dir.file("proc/device-tree").c_str(), 0755);
    if (partition) dir.write("proc/ppc64/lparcfg", partition);
    if (systemId) dir.write("proc/device-tree/system-id", systemId);
    if (model) dir.write("proc/device-tree/model", model);
  }
  PLinuxSystemContext context() const { return PLinuxSystemContext(veskl::Properties(), dir.path()); }

  vesktest::TempDir dir;
};

const std::string NUL(1, '\0');
const char* const MODEL = "XYZ,1234-ABC";
const char* const SYSTEM_ID = "ABC";
const char* const PARTITION = "partition_id=1\n";

TEST(PLinuxContext, PartitionLines) {
  struct Case {
    std::string content;
    std::string partition;
  };
  const Case cases[] = {
      {"serial_number=X\npartition_id=12\nother=1\n", "12"},
      {"partition_id=12", "12"},
      {"system_partition_id=3\n", "Cannot retrieve value for PartitionId."},
      {"partition_id\n", "Cannot retrieve value for PartitionId."},
      {"partition_id=a=b\n", "a=b"},
      {"partition_id=7" + NUL + NUL + "\n", "7"},
      {"", "Cannot retrieve value for PartitionId."},
  };
  for (const Case& c : cases) {
    InfoTree tree(c.content.c_str(), SYSTEM_ID, MODEL);
    EXPECT_EQ(outcome([&] { return tree.context().getPartitionId(); }), c.partition) << c.content;
  }
}

TEST(PLinuxContext, SystemIdGivesTheSerialNumber) {
  struct Case {
    std::string content;
    std::string serial;
  };
  const Case cases[] = {
      {"XYZ,02-1G2H3J4" + NUL, "1G2H3J4"},
      {"ABC", "ABC"},
      {"XYZ,1234567" + NUL, "1234567"},
      {"A,B,12345678\n", "2345678"},
      {"XYZ,--", "Cannot retrieve value for SerialNumber."},
  };
  for (const Case& c : cases) {
    InfoTree tree(PARTITION, c.content.c_str(), MODEL);
    EXPECT_EQ(outcome([&] { return tree.context().getSerialNumber(); }), c.serial) << c.content;
  }
  InfoTree noSystemId(PARTITION, nullptr, MODEL);
  EXPECT_EQ(outcome([&] { return noSystemId.context().getSerialNumber(); }), "Cannot retrieve value for SerialNumber.");
}

TEST(PLinuxContext, ModelGivesTypeAndModel) {
  struct Case {
    std::string content;
    std::string type;
    std::string model;
  };
  const std::string noType = "Cannot retrieve value for MachineType.";
  const std::string noModel = "Cannot retrieve value for ModelNumber.";
  const Case cases[] = {
      {"XYZ,1234-ABC" + NUL, "1234", "ABC"}, {"XYZ,12345GHJ", "1234", "5GHJ"}, {"ABCD", noType, noModel},
      {"9009-42A", "9009", "42A"},           {"XYZ,-ABC", noType, "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    InfoTree tree(PARTITION, SYSTEM_ID, c.content.c_str());
    const PLinuxSystemContext context = tree.context();
    EXPECT_EQ(outcome([&] { return context.getMachineType(); }), c.type);
    EXPECT_EQ(outcome([&] { return context.getModelNumber(); }), c.model);
  }
}

TEST(PLinuxContext, MissingPartitionOrModelFileFailsTheConstruction) {
  for (bool partitionMissing : {true, false}) {
    InfoTree tree(partitionMissing ? nullptr : PARTITION, SYSTEM_ID, partitionMissing ? MODEL : nullptr);
    EXPECT_SYSTEM_CONTEXT_FAILURE(tree.context(), "SystemContext.GenericFailed", "No such file or directory");
  }
}

TEST(PLinuxContext, FixedAnswersAndKernelValues) {
  InfoTree tree(PARTITION, SYSTEM_ID, MODEL);
  PLinuxSystemContext context = tree.context();
  EXPECT_EQ(context.getManufacturer(), "Dravik");
  EXPECT_EQ(context.getSystemUUID(), "");
  EXPECT_EQ(context.getOperatingSystemType(), "Linux");
  EXPECT_EQ(context.getSystemArchitecture(), 0);  // this machine is x86_64
  EXPECT_FALSE(context.getOperatingSystemVersion().empty());
  EXPECT_EQ(outcome([&] { return context.getStateOrProvince(); }),
            "Method getStateOrProvince not supported by class SystemContext.");
  EXPECT_EQ(context.getLocalDateTime().back(), '\n');
}

TEST(PLinuxContext, RealProcPathsByDefault) {
  // This machine has no ppc64 partition file, so the default context fails on it.
  EXPECT_EQ(outcome([] {
              PLinuxSystemContext context{veskl::Properties()};
              return std::string("built");
            }),
            "No such file or directory");
}

TEST(PLinuxContext, StripNulls) {
  struct Case {
    std::string text;
    std::string stripped;
  };
  const Case cases[] = {{"", ""},
                        {"abc", "abc"},
                        {"abc" + NUL, "abc"},
                        {"abc" + NUL + NUL + NUL, "abc"},
                        {NUL + NUL, ""},
                        {"a" + NUL + "b", "a" + NUL + "b"},
                        {"a" + NUL + "b" + NUL, "a" + NUL + "b"}};
  for (const Case& c : cases) EXPECT_EQ(PLinuxSystemContext::stripNulls(c.text), c.stripped);
}

}  // namespace
