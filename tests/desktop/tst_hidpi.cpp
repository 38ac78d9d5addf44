#include "controller/login_controller.h"
#include "frame/frame_test_util.h"
#include "main/pages.h"

#include <QCoroTask>
#include <QProcess>
#include <QQuickItem>

using namespace frametest;

namespace {
// The mean squared step between neighbouring pixels (grey): high where edges are crisp,
// lower where a picture was enlarged from fewer pixels.
double edgeEnergy(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y + 1 < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        const uchar *below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            const double dx = row[x + 1] - row[x];
            const double dy = below[x] - row[x];
            sum += dx * dx + dy * dy;
        }
    }
    return sum / (double(grey.width() - 1) * (grey.height() - 1));
}

// The mean difference per channel (0-255) of two pictures of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}
}

// The window at scale factors 1 and 2: the same layout, and at 2 texts, icons, covers and the
// QR code drawn at full resolution rather than enlarged. Each scale runs in a process of its
// own (the scale is fixed when the program starts); the pictures are compared here.
class TestHiDpi : public QObject
{
    Q_OBJECT

    // Runs the shooting half of this program at a scale; its pictures land in the folder.
    static void shootAt(const QString &scale, const QString &folder)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QStringLiteral("VARUNO_SHOT_DIR"), folder);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("shoot")});
        QVERIFY(child.waitForFinished(180000));
        QCOMPARE(child.exitCode(), 0);
    }

private Q_SLOTS:
    // The pictures of one scale: an album with covers, texts and icons, and the sign-in code.
    void shoot()
    {
        const QString folder = qEnvironmentVariable("VARUNO_SHOT_DIR");
        if (folder.isEmpty())
            QSKIP("run by scaleTwoIsSharpAndLaidOutAlike in a process of its own");
        failOnQmlErrors();
        withStandin() = true;
        prepareStores();
        auto view = showApp();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QCOMPARE(view->size(), QSize(App::windowWidth, App::windowHeight));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(view->contentItem(), QStringLiteral("homeModules")), 10000);
        QCoro::waitFor(services().pages()->to(VarunoPage::album, {{QStringLiteral("id"), QStringLiteral("101")}}));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(view->contentItem(), QStringLiteral("albumHeader")), 10000);
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
        frametest::screenshot(view.get(), QStringLiteral("hidpi_album_x") + scale);
        QVERIFY(view->grabWindow().save(folder + QStringLiteral("/album.png")));

        services().loginDialog()->show();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(view->contentItem(), QStringLiteral("loginQrCode")), 10000);
        frametest::screenshot(view.get(), QStringLiteral("hidpi_sign_in_x") + scale);
        QQuickItem *code = findVisible(view->contentItem(), QStringLiteral("loginQrCode"));
        const QRectF area = code->mapRectToScene(code->boundingRect());
        const qreal ratio = view->devicePixelRatio();
        const QRect pixels(QPointF(area.topLeft() * ratio).toPoint(), QPointF(area.bottomRight() * ratio).toPoint());
        QVERIFY(view->grabWindow().copy(pixels).save(folder + QStringLiteral("/code.png")));
        services().loginDialog()->close();
    }

    void scaleTwoIsSharpAndLaidOutAlike()
    {
        if (!qEnvironmentVariable("VARUNO_SHOT_DIR").isEmpty())
            QSKIP("the shooting half");
        QTemporaryDir one, two;
        shootAt(QStringLiteral("1"), one.path());
        shootAt(QStringLiteral("2"), two.path());
        const QImage album1(one.filePath(QStringLiteral("album.png")));
        const QImage album2(two.filePath(QStringLiteral("album.png")));
        QCOMPARE(album1.size(), QSize(App::windowWidth, App::windowHeight));
        QCOMPARE(album2.size(), album1.size() * 2);

        // Alike: scale 2 brought down to scale 1 differs from it only by antialiasing.
        const double difference = meanDifference(
            album2.scaled(album1.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), album1);
        QVERIFY2(difference < 6, qPrintable(QStringLiteral("mean difference %1").arg(difference)));

        // Sharp: scale 2 has crisper edges than scale 1 enlarged would.
        const double sharp = edgeEnergy(album2);
        const double enlarged = edgeEnergy(
            album1.scaled(album2.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        qInfo("edge energy: scale 2 %.1f, scale 1 enlarged %.1f, difference %.2f", sharp, enlarged, difference);
        QVERIFY2(sharp > 1.4 * enlarged, qPrintable(QStringLiteral("%1 vs %2").arg(sharp).arg(enlarged)));

        // The QR code: whole device pixels per module, so only black and white, at both scales.
        for (const QString &folder : {one.path(), two.path()}) {
            const QImage code = QImage(folder + QStringLiteral("/code.png")).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!code.isNull() && code.width() > 100);
            qint64 grey = 0;
            for (int y = 0; y < code.height(); ++y) {
                const QRgb *row = reinterpret_cast<const QRgb *>(code.constScanLine(y));
                for (int x = 0; x < code.width(); ++x)
                    grey += (row[x] & 0xffffff) != 0xffffff && (row[x] & 0xffffff) != 0;
            }
            QVERIFY2(grey < code.width() * code.height() / 100,
                     qPrintable(QStringLiteral("%1 grey pixels in the code at %2").arg(grey).arg(folder)));
        }
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
