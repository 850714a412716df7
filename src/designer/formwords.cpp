/*
 * Converts font styles and alignments to and from the words stored in layout files by table
 * lookup: a style's number or an alignment's value indexes its table directly, and a word is found
 * by scanning the table with an exact comparison.
 */
#include "designer/formwords.h"

#include <array>

namespace designer {

namespace {

// Indexed by the style set as a number: bold 1, italic 2, underline 4.
const std::array<const char*, 8> kStyleWords = {
    "Standard",      "Fett",
    "Kursiv",        "Kursiv fett",
    "Unterstrichen", "Fett unterstrichen",
    "Kursiv unterstrichen", "Fett kursiv unterstrichen",
};

const std::array<const char*, 3> kAlignmentWords = {"Links", "Rechts", "Mitte"};

} // namespace

QString FontStyletoStr(platform::FontStyle style)
{
    // Only values 0 to 7 have a word, so a set that also carries strike-out falls outside the
    // table and gives the empty word.
    const int value = int(style.toInt());
    if (value < 0 || value >= int(kStyleWords.size()))
        return QString();
    return QString::fromLatin1(kStyleWords[size_t(value)]);
}

platform::FontStyle StrtoFontStyle(const QString& word)
{
    for (size_t i = 0; i < kStyleWords.size(); ++i)
        if (word == QLatin1String(kStyleWords[i]))
            return platform::FontStyle::fromInt(int(i));
    // No entry matched, so the result is a default-constructed style.
    return {};
}

QString AligmentToStr(int alignment)
{
    if (alignment < 0 || alignment >= int(kAlignmentWords.size()))
        return QString();
    return QString::fromLatin1(kAlignmentWords[size_t(alignment)]);
}

platform::TextAlignment StrToAligment(const QString& word)
{
    for (size_t i = 0; i < kAlignmentWords.size(); ++i)
        if (word == QLatin1String(kAlignmentWords[i]))
            return platform::TextAlignment(int(i));
    // An unknown or empty word falls back to left alignment.
    return platform::TextAlignment::Left;
}

} // namespace designer
