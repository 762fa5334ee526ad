/*
 * Checks how a VeskException answers for its id, its text and the causes nested in it, and how
 * throwVeskException and rethrowAsVesk turn failures into such exceptions. Expectations are read
 * back through getVeskMessage, toString and containsErrorId. The tests of the two throwing helpers
 * install a LogCapture before the call, because the number and content of the records written on
 * the way are part of the contract.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "cmn/VeskException.h"
#include "cmn/VeskUtil.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"

using veskl::VeskException;
using veskl::VeskMessage;

TEST(VeskException, ConstructorsGiveIdAndText) {
  const std::runtime_error other("boom");
  const VeskMessage message(8210, "m");
  // An exception built without an id gets 8004, and a null message pointer gives that id with an
  // empty text. A std::exception cause adds nothing to the text: the rows that pass "boom" as
  // cause still expect "" or the text given beside it.
  struct Case {
    VeskException exception;
    int id;
    std::string text;
  } cases[] = {
      {VeskException(8222), 8222, ""},
      {VeskException(8222, &other), 8222, ""},
      {VeskException(8203, std::string("t")), 8203, "t"},
      {VeskException(8203, "t", &other), 8203, "t"},
      {VeskException(std::string("only text")), 8004, "only text"},
      {VeskException(std::string("x"), &other), 8004, "x"},
      {VeskException(&message), 8210, "m"},
      {VeskException(static_cast<const VeskMessage*>(nullptr)), 8004, ""},
      {VeskException(static_cast<const VeskMessage*>(nullptr), &other), 8004, ""},
      {VeskException(static_cast<const std::exception*>(&other)), 8004, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.exception.getVeskMessage().getIdAsInt(), c.id);
    EXPECT_EQ(c.exception.getVeskMessage().getText(), c.text);
  }
  // The separator is written even when the text is empty, which leaves a trailing colon and space.
  EXPECT_EQ(VeskException(8222).toString(), "Cmn.ConfigFileLocked: ");
  EXPECT_EQ(VeskException(std::string("hello")).toString(), "Gen.OperationFailed: hello");
}

TEST(VeskException, ContainsErrorIdByNameAndNumber) {
  VeskException locked(8222);
  EXPECT_TRUE(locked.containsErrorId(8222));
  EXPECT_TRUE(locked.containsErrorId("Cmn.ConfigFileLocked"));
  // Names are compared exactly: a lost dot, another case or an empty string must not match.
  EXPECT_FALSE(locked.containsErrorId("CmnConfigFileLocked"));
  EXPECT_FALSE(locked.containsErrorId("cmn.configfilelocked"));
  EXPECT_FALSE(locked.containsErrorId(""));
  // 8337 has no name, so it is found under the substitute text that convertIdToString gives for
  // such numbers.
  VeskException unnamed(8337);
  EXPECT_TRUE(unnamed.containsErrorId("MessageID = 8337"));
}

TEST(VeskException, NestedCausesAreAskedThroughTheChain) {
  VeskException deepest(VeskMessage::ConnPathNotAvailable, "no path");
  VeskException middle(VeskMessage::CmnHTTPError, &deepest);
  VeskException outer(VeskMessage::GenOperationFailed, "outer", &middle);
  for (VeskException* e : {&outer}) {
    // The question walks down both causes, while the id and text of the outer exception stay its
    // own.
    EXPECT_TRUE(e->containsErrorId(8300));
    EXPECT_TRUE(e->containsErrorId("Conn.PathNotAvailable"));
    EXPECT_TRUE(e->containsErrorId(8209));
    EXPECT_EQ(e->getVeskMessage().getIdAsInt(), 8004);
    EXPECT_EQ(e->toString(), "Gen.OperationFailed: outer");
  }
  VeskException copy(outer);
  EXPECT_TRUE(copy.containsErrorId(8300));
  // Starts with an unrelated id and no cause, so a match after the assignment proves that the
  // chain came along.
  VeskException assigned(1);
  assigned = outer;
  EXPECT_TRUE(assigned.containsErrorId("Conn.PathNotAvailable"));
}

TEST(VeskException, ForeignCauseIsNotKept) {
  // The text equals a real error name, so a look-up that searched the text of a foreign cause
  // would match here.
  const std::runtime_error other("Cmn.ConfigFileLocked");
  VeskException e(8004, &other);
  EXPECT_FALSE(e.containsErrorId("Cmn.ConfigFileLocked"));
  EXPECT_FALSE(e.containsErrorId(8222));
  EXPECT_EQ(std::string(e.what()).find("Gen.OperationFailed"), std::string::npos);
}

TEST(ThrowVeskException, WritesOneSevereLineAndThrows) {
  vesktest::LogCapture log(1);
  try {
    // The caller passes a class and a method name, yet neither shows up in the record expected
    // below.
    veskl::throwVeskException("veskl::Config", "unlock", 8003, "unlock fail");
    FAIL();
  } catch (const VeskException& e) {
    EXPECT_EQ(e.toString(), "Gen.InternalError: unlock fail");
    EXPECT_EQ(std::string(e.what()).find("unlock fail"), std::string::npos);
  }
  const auto records = log.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, 1u);
  EXPECT_EQ(records[0].text, "vesk:[SEVERE] exception:Gen.InternalError: unlock fail");
  EXPECT_EQ(records[0].file, "cmn/VeskUtil.cpp");
}

TEST(ThrowVeskException, SilentHostStillGetsTheException) {
  // Threshold 0 suppresses the record, but the throw must not depend on logging.
  vesktest::LogCapture log(0);
  EXPECT_THROW(veskl::throwVeskException("c", "m", 8222, "x"), VeskException);
  EXPECT_TRUE(log.records().empty());
}

TEST(RethrowAsVesk, MapsForeignExceptionsAndKeepsOwn) {
  vesktest::LogCapture log(1);
  auto run = [](auto thrower) {
    return vesktest::failureOf([&] {
             try {
               thrower();
             } catch (...) {
               // No exception is passed in, so the call has to stand inside the handler, where the
               // caught one is still current.
               veskl::rethrowAsVesk("veskl::Config", "load", VeskMessage::GenInternalError, "Unexpected exception");
             }
           })
        .toString();
  };
  EXPECT_EQ(run([] { throw std::runtime_error("x"); }), "Gen.InternalError: Unexpected exception");
  EXPECT_EQ(run([] { throw VeskException(8222, std::string("kept")); }), "Cmn.ConfigFileLocked: kept");
  // Two runs leave one record in total, so passing through rethrowAsVesk does not by itself write
  // a line.
  EXPECT_EQ(log.records().size(), 1u);
}
