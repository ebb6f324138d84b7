#include "testsupport.h"

#include "render/fonts.h"

class TestRender : public QObject
{
    Q_OBJECT

private slots:
    void fieldFontDefaults_data();
    void fieldFontDefaults();
    void restoreDefaultsReplacesEveryFont();
};

void TestRender::fieldFontDefaults_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("section");
    QTest::newRow("series and number") << int(RoleSeriaNumb) << 11 << false << "FontSeriaNumb";
    QTest::newRow("name") << int(RoleFIO) << 13 << true << "FontFIO";
    QTest::newRow("school") << int(RoleSchool) << 12 << false << "FontSchool";
    QTest::newRow("subjects and marks") << int(RoleSubjMark) << 12 << true << "FontSubjMark";
    QTest::newRow("back side") << int(RoleBackSide) << 12 << true << "FontBackSide";
    QTest::newRow("profession") << int(RoleProfession) << 12 << false << "FontProfession";
}

void TestRender::fieldFontDefaults()
{
    QFETCH(int, role);
    const FieldFonts fonts;
    const QFont &f = fonts.font(role);
    QCOMPARE(f.family(), QStringLiteral("Times New Roman"));
    QTEST(f.pointSize(), "size");
    QVERIFY(f.bold());
    QTEST(f.italic(), "italic");
    QVERIFY(!f.underline());
    QTEST(FieldFonts::sectionName(role), "section");
}

void TestRender::restoreDefaultsReplacesEveryFont()
{
    FieldFonts fonts;
    for (int role = RoleSeriaNumb; role <= RoleProfession; ++role) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(30);
        f.setBold(false);
        f.setItalic(true);
        fonts.setFont(role, f);
    }
    QCOMPARE(fonts.font(RoleSchool).pointSize(), 30);
    fonts.restoreDefaults();
    const FieldFonts fresh;
    for (int role = RoleSeriaNumb; role <= RoleProfession; ++role)
        QCOMPARE(fonts.font(role), fresh.font(role));
    QVERIFY(!FieldFonts::isRole(0));
    QVERIFY(!FieldFonts::isRole(RoleRestoreDefaults));
}

BLANKAR_TEST_MAIN(TestRender)
#include "tst_render.moc"
