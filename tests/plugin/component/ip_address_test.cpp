/*
 * Drives a shown IPAddress editor through its four txtIP line edits with simulated keys, checks
 * the static address, mask and subnet checks against tables, and runs checkIPAvailable against a
 * fake ping placed first on PATH. The IPAddressTest fixture shows and activates the editor before
 * each test, because focus moves can only be observed on an active window. The FakePing fixture
 * links the TELM_FAKE_PING program as ping in a temporary directory and points FAKE_PING_LOG at a
 * file there. Each run of ping then leaves one line in that file, and TearDown puts PATH back.
 */
#include "component/ip_address.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "widget_test_util.h"

namespace {

class IPAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor_.show();
        QApplication::setActiveWindow(&editor_);
        // If the editor never becomes active, the assertion stops the test here rather than
        // letting the focus checks below fail for an unrelated reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor_));
    }
    // n runs from 1 to 4; any other number finds no child and returns null.
    QLineEdit* field(int n) {
        return editor_.findChild<QLineEdit*>(QStringLiteral("txtIP%1").arg(n));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }

    IPAddress editor_;
};

TEST_F(IPAddressTest, FocusMovesOnAFullOctetADotAndBackspace) {
    field(1)->setFocus();
    QTest::keyClicks(field(1), "19");
    EXPECT_EQ(focused(), field(1));
    // The third digit completes the octet, so focus jumps on to the next field.
    QTest::keyClicks(field(1), "2");
    EXPECT_EQ(field(1)->text(), "192");
    EXPECT_EQ(focused(), field(2)) << "192 is a full octet";

    QTest::keyClicks(field(2), "01");
    EXPECT_EQ(focused(), field(2)) << "01 is not a full octet";
    // A period ends a short octet early: focus moves to field 3 while field 2 keeps 01.
    QTest::keyClick(field(2), Qt::Key_Period, Qt::NoModifier);
    EXPECT_EQ(field(2)->text(), "01") << "the dot itself is refused";
    EXPECT_EQ(focused(), field(3));

    QTest::keyClick(field(3), Qt::Key_Backspace);
    EXPECT_EQ(focused(), field(2)) << "Backspace in an empty field goes back";
    QTest::keyClick(field(2), Qt::Key_Backspace);  // coming back selected the whole field
    EXPECT_EQ(field(2)->text(), "");
    EXPECT_EQ(focused(), field(2));
}

// Each row types a string into field 4 and gives what stays. For 256 the final 6 is refused,
// leaving 25. For 001 the third character is refused, while 01 and 255 are kept whole.
TEST_F(IPAddressTest, FieldsRefuseWhatIsNotAnOctet) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"256", "25"},  {"-", ""},    {"ab", ""}, {"001", "00"},
                 {"255", "255"}, {"01", "01"}, {"9x", "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing before each row keeps the previous row's text from joining the new keys.
        field(4)->clear();
        field(4)->setFocus();
        QTest::keyClicks(field(4), c.typed);
        EXPECT_EQ(field(4)->text(), QString(c.kept));
    }
}

TEST_F(IPAddressTest, SetIpSignalsEachChangedFieldAndKeepsTheSignalledAddress) {
    QSignalSpy spy(&editor_, &IPAddress::ipChanged);
    editor_.setIP("192.168.1.10");
    // Four signals, because every field changed from empty; the last signal carries the whole
    // address.
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.last().at(0).toString(), "192.168.1.10");
    EXPECT_EQ(editor_.getIP(), "192.168.1.10");

    spy.clear();
    // A non-numeric fourth part empties field 4, and the signalled address reads that empty field
    // as 0, giving 192.168.1.0.
    editor_.setIP("192.168.1.x");
    ASSERT_EQ(spy.count(), 1) << "only the fourth field changed";
    EXPECT_TRUE(field(4)->text().isEmpty());
    EXPECT_EQ(spy.last().at(0).toString(), "192.168.1.0");
    EXPECT_EQ(editor_.getIP(), "192.168.1.0") << "the address is the one last signalled";

    spy.clear();
    // Leading zeros are dropped from the signalled address: 001 becomes 1 and 010 becomes 10.
    editor_.setIP("192.168.001.010");
    EXPECT_EQ(spy.last().at(0).toString(), "192.168.1.10");
    EXPECT_EQ(editor_.getIP(), "192.168.1.10");

    spy.clear();
    // Texts without exactly four dotted parts are ignored: no signal is sent and the stored
    // address stays.
    for (const char* ignored : {"1.2.3", "", "1.2.3.4.5"}) editor_.setIP(ignored);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(editor_.getIP(), "192.168.1.10");

    editor_.clear();
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.last().at(0).toString(), "0.0.0.0");
    EXPECT_EQ(focused(), field(1));
}

// getIP reports the written value even though field 1 stays empty and nothing is signalled.
TEST_F(IPAddressTest, IpPropertyWritesTheTextOnlyAndSignalsNothing) {
    QSignalSpy spy(&editor_, &IPAddress::ipChanged);
    EXPECT_TRUE(editor_.setProperty("ip", "10.0.0.1"));
    EXPECT_EQ(editor_.getIP(), "10.0.0.1");
    EXPECT_TRUE(field(1)->text().isEmpty());
    EXPECT_EQ(spy.count(), 0);
}

TEST(IPAddressChecks, AddressMaskAndSubnetTables) {
    const struct {
        const char* text;
        bool ip;
        bool mask;
    } texts[] = {
        {"192.168.1.10", true, false},
        {"0.0.0.0", true, false},
        {"255.255.255.255", true, true},
        {"255.255.255.0", true, true},
        {"255.0.255.0", true, true},
        {"255.255.255.1", true, false},
        {"256.1.1.1", false, false},
        {"1.2.3", false, false},
        {"001.002.003.004", true, false},
        {"1.2.3.4 ", false, false},
        {"-f", false, false},
        {"255x255x255x0", false, true},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(IPAddress::checkIP(t.text), t.ip);
        EXPECT_EQ(IPAddress::checkSubnetMasks(t.text), t.mask);
    }
    const struct {
        const char* address;
        const char* gateway;
        const char* mask;
        bool same;
    } subnets[] = {
        {"192.168.1.5", "192.168.1.1", "255.255.255.0", true},
        {"192.168.2.5", "192.168.1.1", "255.255.255.0", false},
        {"127.0.0.1", "10.0.0.1", "255.255.255.0", true},
        {"127.0.0.1", "junk", "junk", true},
        {"10.1.2.3", "10.9.9.9", "255.0.0.0", true},
        {"junk", "0.0.0.1", "0.0.0.0",
         true},  // a bad text counts as 0; a zero mask joins everything
    };
    for (const auto& s : subnets) {
        SCOPED_TRACE(s.address);
        EXPECT_EQ(IPAddress::isSameSubnet(s.address, s.gateway, s.mask), s.same);
    }
}

// "ping" on PATH is the recording fake while the fixture lives.
class FakePing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The fake is reached under the name ping through a link in the temporary directory.
        ASSERT_TRUE(QFile::link(QStringLiteral(TELM_FAKE_PING), dir_.filePath("ping")));
        old_path_ = qgetenv("PATH");
        // Putting the directory in front makes this ping shadow any real one; the colon is the
        // Unix PATH separator.
        qputenv("PATH", dir_.path().toUtf8() + ":" + old_path_);
        qputenv("FAKE_PING_LOG", log().toUtf8());
    }
    void TearDown() override {
        // Restoring PATH and dropping both variables keeps later tests, RealPing among them, away
        // from the fake.
        qputenv("PATH", old_path_);
        qunsetenv("FAKE_PING_LOG");
        qunsetenv("FAKE_PING_REPLY");
    }
    QString log() const { return dir_.filePath("calls.log"); }
    QStringList calls() const {
        QFile f(log());
        // A missing log file means ping was never run, which counts as no calls.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir_;
    QByteArray old_path_;
};

TEST_F(FakePing, AnAnsweredPingMeansTakenASilentOneFree) {
    // FAKE_PING_REPLY chooses whether the fake answers; an answer means the address is taken, so
    // the check returns false.
    qputenv("FAKE_PING_REPLY", "ttl");
    EXPECT_FALSE(IPAddress::checkIPAvailable("10.20.30.40"));
    qputenv("FAKE_PING_REPLY", "none");
    EXPECT_TRUE(IPAddress::checkIPAvailable("10.20.30.41"));
    // The recorded arguments show one probe with a one-second wait, with the address last.
    EXPECT_EQ(calls(), (QStringList{"-c 1 -W 1 10.20.30.40", "-c 1 -W 1 10.20.30.41"}));
}

TEST_F(FakePing, ATextThatIsNotAnAddressNeverReachesPing) {
    qputenv("FAKE_PING_REPLY", "none");
    for (const char* text :
         {"-f", "-f 127.0.0.1", "127.0.0.1 -f", "", "host.example", "1.2.3.256"}) {
        SCOPED_TRACE(text);
        // Option-like texts, host names, empty text and out-of-range octets are refused before
        // ping is started, so the log stays empty.
        EXPECT_FALSE(IPAddress::checkIPAvailable(text));
    }
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(FakePing, NoPingOnThePathGivesFalse) {
    QTemporaryDir empty;
    // With only an empty directory on PATH, ping cannot be found, and the check reports false
    // rather than available.
    qputenv("PATH", empty.path().toUtf8());
    EXPECT_FALSE(IPAddress::checkIPAvailable("10.20.30.40"));
}

TEST(RealPing, LoopbackAnswers) {
    if (QStandardPaths::findExecutable("ping").isEmpty()) GTEST_SKIP() << "no ping installed";
    // Loopback answers a real ping, so it counts as taken.
    EXPECT_FALSE(IPAddress::checkIPAvailable("127.0.0.1"));
}

TEST_F(IPAddressTest, Snapshot) {
    editor_.resize(250, 30);
    editor_.setIP("192.168.1.10");
    EXPECT_TRUE(widget_test::hasSeveralColours(widget_test::snapshot(&editor_, "ip_address")));
}

}  // namespace
