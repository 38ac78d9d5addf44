/*
 * Checks how lyrics text becomes timed lines and which line belongs to a playback position. The
 * tables feed LrcService's static functions directly: a time tag becomes microseconds, a whole
 * text becomes a list of LrcLineBo, and a position picks a line from such a list. The test of a
 * song without lyrics goes through real services instead, built with the fake player, and reads
 * the result back from the service after fillLrc. Times are microseconds throughout, except where
 * a test starts from a player position in milliseconds.
 */
#include "fake_audio_player.h"
#include "support/test_fixture.h"
#include "service/lrc_service.h"
#include "bo/song_bo.h"

#include <QTest>

// Lets the list serve as a column type: addColumn and QFETCH find types through Qt's meta-type
// system.
Q_DECLARE_METATYPE(QList<LrcLineBo>)

namespace {
LrcLineBo line(qint64 us, const QString &text)
{
    LrcLineBo l;
    l.timeUs = us;
    l.text = text;
    return l;
}
}

class TestLyrics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseDuration_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<qint64>("us");
        QTest::newRow("mm:ss.ff") << "00:12.50" << qint64(12500000);
        // 1 h, 2 min and 3.5 s are 3600 + 120 + 3.5 = 3723.5 s.
        QTest::newRow("h:mm:ss.f") << "01:02:03.5" << qint64(3723500000);
        QTest::newRow("bare seconds") << "7.25" << qint64(7250000);
        QTest::newRow("minutes over 59") << "75:00" << qint64(4500000000);
        // Digits past the sixth are rounded, not cut: 1123456.7 us becomes 1123457.
        QTest::newRow("long fraction") << "00:01.1234567" << qint64(1123457);
        QTest::newRow("half microsecond up") << "0.0000005" << qint64(1);
        QTest::newRow("no fraction") << "02:03" << qint64(123000000);
        QTest::newRow("negative") << "-1.5" << qint64(-1500000);
        // Held at 4e18, which still fits qint64 (about 9.2e18); converting 1e300 itself would be
        // undefined.
        QTest::newRow("absurd seconds stay bounded") << "1e300" << qint64(4000000000000000000);
        QTest::newRow("absurd hours stay bounded") << "99999999999999999:00:00" << qint64(4000000000000000000);
        QTest::newRow("not a number") << "nan" << qint64(0);
    }
    void parseDuration()
    {
        QFETCH(QString, tag);
        QFETCH(qint64, us);
        QCOMPARE(LrcService::parseDuration(tag), us);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<LrcLineBo>>("lines");
        QTest::newRow("one line") << "[00:12.50]Hello" << QList<LrcLineBo>{line(12500000, "Hello")};
        QTest::newRow("empty text") << "[00:10.00]" << QList<LrcLineBo>{line(10000000, "")};
        // Only the first tag of a line sets its time.
        QTest::newRow("second tag stays text")
            << "[00:10.00][00:20.00]a" << QList<LrcLineBo>{line(10000000, "[00:20.00]a")};
        QTest::newRow("skips untagged and unclosed")
            << "title\n[00:01]a\n[00:02 b\n\n[00:03]c" << QList<LrcLineBo>{line(1000000, "a"), line(3000000, "c")};
        // Lines are not sorted by time, and the text is split at the line feed alone, so the
        // carriage return stays.
        QTest::newRow("keeps order and carriage return")
            << "[00:05]b\r\n[00:01]a" << QList<LrcLineBo>{line(5000000, "b\r"), line(1000000, "a")};
        QTest::newRow("nothing tagged") << "la la" << QList<LrcLineBo>{};
        // Left in place, the mark would stand before the bracket and the first line would count as
        // untagged.
        QTest::newRow("byte-order mark") << "\uFEFF[00:01]a" << QList<LrcLineBo>{line(1000000, "a")};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QList<LrcLineBo>, lines);
        QCOMPARE(LrcService::parse(text), lines);
    }

    void currentLine_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<int>("index"); // -1: no line
        QTest::newRow("before the first") << qint64(3000) << -1;
        QTest::newRow("within the first") << qint64(7000) << 0;
        // A line's start belongs to it: 10000 ms is 10000000 us, just where "b" begins.
        QTest::newRow("exactly the second") << qint64(10000) << 1;
        QTest::newRow("after the last") << qint64(20000) << 2;
    }
    void currentLine()
    {
        QFETCH(qint64, positionMs);
        QFETCH(int, index);
        const QList<LrcLineBo> lines{line(5000000, "a"), line(10000000, "b"), line(15000000, "c")};
        // Before the first start, lineAt answers with the empty line, not the first one.
        const LrcLineBo expected = index < 0 ? LrcLineBo::empty() : lines[index];
        QCOMPARE(LrcService::lineAt(lines, positionMs * 1000), expected);
    }

    void songWithoutLyricsShowsNameAndSinger()
    {
        TestFixture fixture;
        QVERIFY(fixture.setUp(false));
        auto services = fixture.services([] { return new FakeAudioPlayer; });
        LrcService &service = *services->lrc();
        SongDetailBo song;
        song.name = QStringLiteral("name");
        song.sn = QStringLiteral("singer");
        service.fillLrc(song);
        QCOMPARE(service.lines(), (QList<LrcLineBo>{line(0, "name"), line(0, "singer")}));
        // Both start at 0, so from the first position on the singer line is current.
        QCOMPARE(LrcService::lineAt(service.lines(), 0), line(0, "singer"));
        song.lrc = QStringLiteral("");
        service.fillLrc(song);
        QCOMPARE(service.lines().size(), 2);
    }

    void equalityHashAndText()
    {
        QCOMPARE(line(1, "a"), line(1, "a"));
        QVERIFY(!(line(1, "a") == line(2, "a")));
        // Equal lines must hash alike, or a QHash or QSet would lose them.
        QCOMPARE(qHash(line(1, "a")), qHash(line(1, "a")));
        // 62.5 s is 1 min 2.5 s; the fraction is written with six digits.
        QCOMPARE(line(62500000, "x").toString(), QStringLiteral("LrcLineBo{time: 0:01:02.500000, text: x}"));
    }
};

QTEST_GUILESS_MAIN(TestLyrics)
#include "tst_lyrics.moc"
