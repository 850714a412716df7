// INI files ("benutzer.ini", "mstand.ini", "img.ini"): any file reads; a key written reads back
// through a fresh object, and a write that changes nothing leaves the file's bytes alone.
#include "fuzzsupport.h"

#include "platform/errors.h"
#include "platform/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QByteArray input = fuzz::bytes(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("f.ini"), input);
    // All reads go through the object opened on the input before anything is written.
    platform::IniFile ini(path);
    const QString section = QStringLiteral("Benutzerdaten");
    // The default marks a missing key, so a later change from absent to present is also caught.
    const QString value = ini.ReadString(section, QStringLiteral("Name"), QStringLiteral("<fehlt>"));
    // These results are dropped; they only run the readers on the fuzzed input.
    ini.ReadInteger(QStringLiteral("Checkboxen"), QStringLiteral("chk_blz"), 0);
    ini.ReadFloat(QStringLiteral("AText1"), QStringLiteral("Left"), 0);
    ini.SectionExists(QStringLiteral("Shapecount"));
    try {
        ini.WriteString(section, QStringLiteral("Fuzz"), QStringLiteral("Wert 1"));
    } catch (const platform::KontavoError&) {
        fuzz::fail("a regular INI file cannot be written");
    }
    // A fresh object reads what is on disk, not what ini holds in memory.
    platform::IniFile check(path);
    if (check.ReadString(section, QStringLiteral("Fuzz"), QString()) != QStringLiteral("Wert 1"))
        fuzz::fail("a key written does not read back");
    if (check.ReadString(section, QStringLiteral("Name"), QStringLiteral("<fehlt>")) != value)
        fuzz::fail("writing one key changed another");
    // Writing the same value a second time must leave the file byte for byte as it was.
    const QByteArray written = fuzz::readScratch(QStringLiteral("f.ini"));
    check.WriteString(section, QStringLiteral("Fuzz"), QStringLiteral("Wert 1"));
    if (fuzz::readScratch(QStringLiteral("f.ini")) != written)
        fuzz::fail("writing an unchanged value rewrote the file");
    return 0;
}
