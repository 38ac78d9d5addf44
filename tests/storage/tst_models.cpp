/*
 * Checks that the list models describe changes to their views as single row signals and never as a
 * full reset. Short strings stand for whole lists, one letter per record, so a case reads as
 * before and after plus the number of signals expected. Each test fills a model, attaches signal
 * spies, makes one change through sync or setProgress, and compares both the content and the
 * signals. A QAbstractItemModelTester watches the tests that change a model and fails them if its
 * signals and rows disagree.
 */
#include "bo/song_bo.h"
#include "model/download_list_model.h"
#include "model/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// The default name depends on the id alone, so two songs made from the same letter are equal and
// sync has no reason to report a change between them.
SongBo song(const QString &id, const QString &name = {})
{
    SongBo s;
    s.id = id;
    s.name = name.isEmpty() ? QStringLiteral("name ") + id : name;
    return s;
}
// Each character becomes one record: "abd" gives three songs with the ids a, b and d.
QList<SongBo> songs(const QString &ids)
{
    QList<SongBo> out;
    for (const QChar c : ids)
        out << song(QString(c));
    return out;
}
// The reverse of songs(), which lets a model's order be compared with the expected string.
QString ids(const RecordListModel<SongBo> &model)
{
    QString out;
    for (const SongBo &s : model.items())
        out += s.id;
    return out;
}
}

// The generic list model: roles named after the record, and whole-list updates turned into
// the fewest row signals.
class TestModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rolesAreTheRecordsProperties()
    {
        RecordListModel<SongBo> model([](const SongBo &s) { return s.id; });
        model.reset({song("1", "one")});
        const QHash<int, QByteArray> roles = model.roleNames();
        QVERIFY(roles.values().contains("record"));
        QCOMPARE(model.data(model.index(0), model.roleOf("name")).toString(), QStringLiteral("one"));
        QCOMPARE(model.data(model.index(0), model.roleOf("id")).toString(), QStringLiteral("1"));
        QCOMPARE(model.get(0).value<SongBo>().name, QStringLiteral("one"));
        // The model has one row, so row 1 is just past the end; it yields an invalid value, as
        // does an unknown role below.
        QVERIFY(!model.get(1).isValid());
        QVERIFY(!model.data(model.index(0), Qt::UserRole + 999).isValid());
    }

    void syncUsesRowSignals_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("moved");
        QTest::newRow("one removed") << "abcd"
                                     << "abd" << 1 << 0 << 0;
        QTest::newRow("one inserted") << "abcd"
                                      << "abxcd" << 0 << 1 << 0;
        QTest::newRow("newest first") << "abc"
                                      << "xabc" << 0 << 1 << 0;
        // Shifting c to the front counts as one move, not as a removal plus an insertion, so a
        // view can keep the row.
        QTest::newRow("moved to the front") << "abcd"
                                            << "cabd" << 0 << 0 << 1;
        // Rows are removed one at a time: three signals for three rows, not one signal for the
        // range.
        QTest::newRow("emptied") << "abc"
                                 << "" << 3 << 0 << 0;
        QTest::newRow("from empty") << ""
                                    << "ab" << 0 << 2 << 0;
        // The later duplicate has to go. Dropping the first a would leave "ba" and need a move as
        // well, but none is expected.
        QTest::newRow("a key twice") << "aba"
                                     << "ab" << 1 << 0 << 0;
        QTest::newRow("unchanged") << "abc"
                                   << "abc" << 0 << 0 << 0;
    }
    void syncUsesRowSignals()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, moved);
        RecordListModel<SongBo> model([](const SongBo &s) { return s.id; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Filled before the spies exist, so this reset is not counted against sync.
        model.reset(songs(before));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy rowsRemoved(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy rowsInserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy rowsMoved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.sync(songs(after));
        QCOMPARE(ids(model), after);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(rowsRemoved.size(), removed);
        QCOMPARE(rowsInserted.size(), inserted);
        QCOMPARE(rowsMoved.size(), moved);
        // The surviving records are equal before and after, so no row may be reported as changed.
        QCOMPARE(changed.size(), 0);
    }

    void aChangedRecordIsOneDataChange()
    {
        RecordListModel<SongBo> model([](const SongBo &s) { return s.id; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.reset(songs("abc"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QList<SongBo> next = songs("abc");
        // The id stays b and only the name differs, so sync must treat it as the same row with new
        // content.
        next[1].name = QStringLiteral("renamed");
        model.sync(next);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(model.at(1).name, QStringLiteral("renamed"));
    }

    void progressTouchesOnlyTheDownloadingRow()
    {
        DownloadListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<DownloadDo> rows;
        for (const char *id : {"1", "2", "3"})
            rows << DownloadDo(QString::fromLatin1(id), {}, QStringLiteral("n"), QStringLiteral("s"), {}, {}, 0, {});
        model.sync(rows);
        QCOMPARE(model.rowCount(), 3);
        // Role numbers belong to the model, so the number is looked up by its name.
        const int role = model.roleNames().key("progress");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setProgress(QStringLiteral("2"), 0.5);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        // The third signal argument lists the affected roles. Naming progress alone spares views
        // from reading the rest of the row again.
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{role});
        QCOMPARE(model.data(model.index(1), role).toDouble(), 0.5);
        QCOMPARE(model.data(model.index(0), role).toDouble(), 0.0);
        // The next download: the old row drops to zero, the new one shows its progress.
        changed.clear();
        model.setProgress(QStringLiteral("3"), 0.1);
        // One signal is for row 1 falling from 0.5 back to zero, the other for row 2 taking over
        // with 0.1.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(model.data(model.index(1), role).toDouble(), 0.0);
        // A state change from the database is one row's change.
        changed.clear();
        // Only the seventh argument, the state, goes from 0 to 2. The progress already set for
        // this row must not add a second signal.
        rows[2] = DownloadDo(QStringLiteral("3"), {}, QStringLiteral("n"), QStringLiteral("s"), {}, {}, 2, {});
        model.sync(rows);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.data(model.index(2), model.roleOf("state")).toInt(), 2);
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
