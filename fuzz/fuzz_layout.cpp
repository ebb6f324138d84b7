// libFuzzer target: an INI text read as a layout file, the layout built from
// it as at start-up, every line's segment, and the file written back.

#include "fuzzquiet.h"

#include "core/layout/blanklayout.h"
#include "core/util/ini.h"
#include "core/util/textcodec.h"

#include <QByteArray>
#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QLocale locale(QLocale::Ukrainian, QLocale::Ukraine);
    IniFile ini;
    ini.parse(TextCodec::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));

    BlankLayout layout;
    LayoutFields fields = LayoutFields::factory(locale);
    QStringList replaced;
    LayoutRules::readLayoutFile(ini, layout, &replaced);
    LayoutRules::displaySettings(layout, fields, locale);
    LayoutRules::applySettings(fields, layout, locale);
    for (int i = 0; i < LineCount; ++i)
        (void)layout.segment(LineId(i));
    if (!replaced.isEmpty())
        (void)replacedKeysMessage(QStringLiteral("layout.blf"), replaced);

    LayoutRules::writeLayoutFile(layout, ini, locale);
    (void)ini.toText();
    return 0;
}
