#include "app/twips.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

class TwipsTest : public QObject
{
    Q_OBJECT

private slots:
    void facesAreAskedForByAnInstalledName_data();
    void facesAreAskedForByAnInstalledName();
};

void TwipsTest::facesAreAskedForByAnInstalledName_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("MS Sans Serif") << "MS Sans Serif";
    QTest::newRow("Small Fonts") << "Small Fonts";
    QTest::newRow("Arial") << "Arial";
}

// A face that is not installed would have Qt sort fontconfig's fallback fonts at every load.
void TwipsTest::facesAreAskedForByAnInstalledName()
{
    QFETCH(QString, face);
    const QFont font = vq::layoutFont(face, 8.25);
    if (!QFontDatabase::hasFamily(font.family())) {
        QSKIP("neither the face nor any of its substitutes is installed");
    }
    QCOMPARE(vq::installedFamily(face), font.family()); // looked up once, the same answer
    QCOMPARE(QFontInfo(font).family(), font.family());
}

QTEST_MAIN(TwipsTest)
#include "twips_test.moc"
