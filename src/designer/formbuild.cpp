/*
 * Puts the invoice form's page items on a page document. The items are either built from fixed
 * defaults and the current form values, or read from a layout file where sections "AText0" onward
 * hold one item each, followed by the shapes the user drew. pageItem gives each index its kind,
 * box and group, and itemPresence decides whether an item is left out, shown, hidden or taken as
 * stored. Each added shape's id is recorded against its index in an optional PageItemMap.
 * LoaderRules set what differs between the standard form and a further form, and unreadable
 * pictures come back as messages.
 */
#include "designer/formbuild.h"

#include "designer/formwords.h"
#include "designer/layoutkeys.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/page/shapekinds.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapes.h"
#include "platform/picturefile.h"
#include "platform/safefile.h"
#include "shared/amounts.h"

#include <QFileInfo>

#include <algorithm>

#include <memory>

namespace designer {

namespace {

const QString kFontName = QStringLiteral("arial");

// The logo in the program folder. The default form always uses it, and loaded forms use it unless
// the rules take the logo from the section.
QString standardLogo() { return platform::programFile(QStringLiteral("stlogo.bmp")); }

// Adds the shape, then maps its new id to the item index when a map is given. It returns the shape
// as the document now holds it, typed as T, so callers set its properties after adding.
template <class T>
T* addItem(platform::PageDocument& document, std::unique_ptr<T> shape, int index, PageItemMap* items)
{
    T* added = document.addShape(std::move(shape));
    if (items)
        items->insert(added->id(), index);
    return added;
}

void setBox(platform::PageShape& shape, const PageItem& item)
{
    shape.setDocLeft(item.left);
    shape.setDocTop(item.top);
    shape.setDocWidth(item.width);
    shape.setDocHeight(item.height);
}

// Builds one item from the table alone: no file is read and presence is ignored, so items whose
// switches are off are built too. values reach only the composed text.
void buildDefaultItem(platform::PageDocument& document, int index, const FormValues& values, PageItemMap* items)
{
    const PageItem& item = pageItem(index);
    const QString name = QString::fromLatin1(item.name);
    switch (item.kind) {
    case ItemKind::Text: {
        auto created = std::make_unique<platform::TextShape>();
        created->setText(itemText(index, values, Composition::DefaultForm));
        auto* text = addItem(document, std::move(created), index, items);
        const bool boxed = isBoxedText(item);
        // Only boxed texts lose auto-size and get the table's width, height and right alignment;
        // other texts get just a position.
        if (boxed)
            text->setAutoSize(false);
        text->setDocLeft(item.left);
        text->setDocTop(item.top);
        if (boxed) {
            text->setDocWidth(item.width);
            text->setDocHeight(item.height);
            text->setAlignment(platform::TextAlignment::Right);
        }
        text->setFontName(kFontName);
        text->setFontSize(item.fontSize);
        text->setFontStyle(item.bold ? platform::FontStyle(platform::FontStyleFlag::Bold) : platform::FontStyle());
        text->setName(name);
        break;
    }
    case ItemKind::Picture: {
        auto created = std::make_unique<platform::BitmapShape>();
        created->setName(name);
        // The logo is loaded before the shape is added, so a load that throws leaves no picture on
        // the page and no map entry.
        created->loadFromFile(standardLogo());
        auto* picture = addItem(document, std::move(created), index, items);
        setBox(*picture, item);
        break;
    }
    case ItemKind::Frame: {
        auto* frame = addItem(document, std::make_unique<platform::RectangleShape>(), index, items);
        setBox(*frame, item);
        frame->setUseFill(false);
        frame->setName(name);
        break;
    }
    case ItemKind::Line: {
        auto* line = addItem(document, std::make_unique<platform::LineShape>(), index, items);
        setBox(*line, item);
        if (index == 59) { // the footer line
            line->setFillColor(0);
            line->setOutlineColor(0);
            line->setLineWidth(0.2f);
        } else {
            line->setLineWidth(0.1f);
        }
        line->setName(name);
        break;
    }
    }
}

Presence amountPresence(const QString& amount)
{
    if (shared::amountShown(amount))
        return Presence::Shown;
    return amount == shared::kEmptyAmount ? Presence::Hidden : Presence::Absent;
}

Presence switchPresence(bool checked) { return checked ? Presence::Shown : Presence::Hidden; }

// One field section of a layout file, read with the INI object's defaults.
class Section {
public:
    // Each read falls back to the value passed in, so a key missing from the section leaves the
    // shape's current value. The class keeps a reference to the file, so it must not outlive it.
    Section(const platform::IniFile& ini, int index)
        : m_ini(ini), m_name(QStringLiteral("AText") + QString::number(index)) {}

    QString text(const QString& key, const QString& current) const { return m_ini.ReadString(m_name, key, current); }
    float number(const QString& key, float current) const { return float(real(key, current)); }
    double real(const QString& key, double current) const { return m_ini.ReadFloat(m_name, key, current); }
    int integer(const QString& key, int current) const { return m_ini.ReadInteger(m_name, key, current); }
    bool flag(const QString& key, bool current) const { return m_ini.ReadBool(m_name, key, current); }

private:
    const platform::IniFile& m_ini;
    QString m_name;
};

// The font-style and alignment words of the latest section that had them, for one load.
struct SectionChain {
    QString fontStyle;
    QString alignment;
};

// Builds one text item in this order: text, then auto-size by group and rules, position, optional
// size, font, alignment, visibility and name. Each value comes from the section, with the shape's
// current value as fallback.
platform::PageShape* loadTextItem(platform::PageDocument& document, int index, const Section& section,
                                  Presence presence, const FormValues& values, SectionChain& chain,
                                  PageItemMap* items, const LoaderRules& rules)
{
    const PageItem& item = pageItem(index);
    auto created = std::make_unique<platform::TextShape>();
    // Only the fixed captions take their text from the file. The two composed captions always show
    // the rates of the invoice at hand: a stored "Skonto 3 %:" would put the rate of the day the
    // form was saved beside today's cash-discount amount.
    if (item.group == ItemGroup::Caption)
        created->setText(section.text(key::ShapeText, created->text()));
    else
        created->setText(itemText(index, values, rules.composition));
    auto* text = addItem(document, std::move(created), index, items);

    const bool amount = item.group == ItemGroup::Amount;
    if (rules.amountWidths) {
        if ((amount && presence == Presence::Shown) || item.group == ItemGroup::Subtotal)
            text->setAutoSize(false);
    } else if ((amount && index != 47) || item.group == ItemGroup::Subtotal) {
        // Without a stored width an amount keeps the width of its text: 48 to 52 as composed,
        // 47 once its font is set (below).
        text->setAutoSize(false);
    }
    text->setDocLeft(section.number(key::Left, text->docLeft()));
    text->setDocTop(section.number(key::Top, text->docTop()));
    // A stored width is read for subtotals and, only when the rules keep amount widths, for
    // amounts. A stored height is read only for subtotals.
    if ((amount && rules.amountWidths) || item.group == ItemGroup::Subtotal)
        text->setDocWidth(section.number(key::Width, text->docWidth()));
    if (item.group == ItemGroup::Subtotal)
        text->setDocHeight(section.number(key::Height, text->docHeight()));

    text->setFontName(section.text(key::Fontname, text->fontName()));
    text->setFontSize(section.number(key::Fontsize, text->fontSize()));
    // The chain's words are the fallback, and the result is stored back into the chain. So a
    // section without a Fontstyle key takes the style of the previous text item that had one.
    chain.fontStyle = section.text(key::Fontstyle, chain.fontStyle);
    text->setFontStyle(StrtoFontStyle(chain.fontStyle));
    text->setFontColor(section.integer(key::Fontcolor, text->fontColor()));
    if (amount)
        text->setAutoSize(false);
    chain.alignment = section.text(key::Aligment, chain.alignment);
    text->setAlignment(StrToAligment(chain.alignment));

    // The stored visibility counts only for items taken as stored; loadLayout overrides it for
    // shown and hidden items.
    text->setVisible(section.flag(key::Visible, text->isVisible()));
    text->setName(section.text(key::ShapeName, text->name()));
    return text;
}

// Loads the picture a further form names for a picture shape. A form saved without a logo has an
// empty path: the shape stays without a picture. A picture that cannot be read is reported and
// left out; the form loads on.
void loadNamedPicture(platform::BitmapShape& picture, const QString& path, QStringList& messages)
{
    if (path.isEmpty())
        return;
    try {
        picture.loadFromFile(path);
    } catch (const platform::KontavoError&) {
        messages.append(QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden; das Formular wird ohne dieses Bild "
                                       "geladen.").arg(path));
    }
}

platform::PageShape* loadPictureItem(platform::PageDocument& document, int index, const Section& section,
                                     PageItemMap* items, const LoaderRules& rules, QStringList& messages)
{
    auto created = std::make_unique<platform::BitmapShape>();
    created->setName(section.text(key::ShapeName, created->name()));
    // A further form names its own picture, and a failure to load it is only reported. Otherwise
    // the standard logo is loaded, and a failure there is not caught here.
    if (rules.logoFromSection)
        loadNamedPicture(*created, section.text(key::Logo, QString()), messages);
    else
        created->loadFromFile(standardLogo());
    auto* picture = addItem(document, std::move(created), index, items);
    picture->setDocLeft(section.number(key::Left, picture->docLeft()));
    picture->setDocTop(section.number(key::Top, picture->docTop()));
    // Right and Bottom are absolute edges, not sizes: Left 10 and Right 60 give a width of 50. A
    // missing edge defaults to the current edge, which keeps the current size. The subtraction is
    // done in double before narrowing to float.
    const double left = picture->docLeft();
    const double top = picture->docTop();
    const double right = section.real(key::Right, left + picture->docWidth());
    const double bottom = section.real(key::Bottom, top + picture->docHeight());
    picture->setDocWidth(float(right - left));
    picture->setDocHeight(float(bottom - top));
    return picture;
}

platform::PageShape* loadFrameItem(platform::PageDocument& document, int index, const Section& section,
                                   PageItemMap* items)
{
    auto* frame = addItem(document, std::make_unique<platform::RectangleShape>(), index, items);
    frame->setDocLeft(section.number(key::Left, frame->docLeft()));
    frame->setDocTop(section.number(key::Top, frame->docTop()));
    frame->setDocWidth(section.number(key::Width, frame->docWidth()));
    frame->setDocHeight(section.number(key::Height, frame->docHeight()));
    // Fill is always off for a frame, yet the stored fill colour is still read.
    frame->setUseFill(false);
    frame->setFillColor(section.integer(key::Fillcolor, frame->fillColor()));
    frame->setOutlineColor(section.integer(key::LineOutColor, frame->outlineColor()));
    frame->setOutlineWidth(section.number(key::LineOutwidth, frame->outlineWidth()));
    frame->setVisible(section.flag(key::Visible, frame->isVisible()));
    frame->setName(section.text(key::ShapeName, frame->name()));
    return frame;
}

platform::PageShape* loadLineItem(platform::PageDocument& document, int index, const Section& section,
                                  PageItemMap* items, const LoaderRules& rules)
{
    auto* line = addItem(document, std::make_unique<platform::LineShape>(), index, items);
    line->setDocLeft(section.number(key::Left, line->docLeft()));
    line->setDocTop(section.number(key::Top, line->docTop()));
    line->setDocWidth(section.number(key::Width, line->docWidth()));
    line->setDocHeight(section.number(key::Height, line->docHeight()));
    // The file's Linecolor becomes the line's fill colour. Only item 59 also takes it as its
    // outline colour, and only when the rules say so.
    line->setFillColor(section.integer(key::Linecolor, line->fillColor()));
    if (index == 59 && rules.footerLineOutline)
        line->setOutlineColor(section.integer(key::Linecolor, line->outlineColor()));
    line->setLineWidth(section.number(key::Linewidth, line->lineWidth()));
    line->setVisible(section.flag(key::Visible, line->isVisible()));
    line->setName(section.text(key::ShapeName, line->name()));
    return line;
}

} // namespace

void buildDefaultForm(platform::PageDocument& document, const FormValues& values, PageItemMap* items)
{
    // Every item index is built, whatever its presence.
    for (int index = 0; index < kPageItemCount; ++index)
        buildDefaultItem(document, index, values, items);
}

Presence itemPresence(int index, const FormValues& v, const LoaderRules& rules)
{
    // The company data switches of the captions 6 to 17 and of their values 29 to 40.
    const bool company[12] = {v.chkTel,    v.chkFax,  v.chkMobil, v.chkEmail,  v.chkWeb, v.chkSteuer,
                              v.chkHandel, v.chkInh,  v.chkInhkto, v.chkBank, v.chkBlz, v.chkKto};
    if (index >= 6 && index <= 17)
        return switchPresence(company[index - 6]);
    if (index >= 29 && index <= 40)
        return switchPresence(company[index - 29]);
    switch (index) {
    case 28: return switchPresence(v.chkZeitraum);
    case 41:
    case 46: return switchPresence(v.chkOrt);
    case 42: return switchPresence(v.chkFirma);
    case 43: return switchPresence(v.chkFirma2);
    case 44: return switchPresence(v.chkAdr1);
    case 45: return switchPresence(v.chkAdr2);
    case 63:
    case 64: return switchPresence(v.chkUst);
    // One amount governs several items: skonto decides items 19, 48, 56 and 58 together.
    case 19:
    case 48:
    case 56:
    case 58: return amountPresence(v.skonto);
    case 20:
    case 49: return amountPresence(v.mwst);
    case 47: return amountPresence(v.netto);
    case 50: return amountPresence(v.brutto);
    case 51: return amountPresence(v.azsumme);
    case 52:
    case 57: return amountPresence(v.endsumme);
    case 59:
        // The footer line is never forced visible or hidden; it is either taken as stored or left
        // out. With footerLineOnBankCode this depends on the bank-code switch alone, otherwise on
        // any of four switches.
        if (rules.footerLineOnBankCode)
            return v.chkBlz ? Presence::AsStored : Presence::Absent;
        return (v.chkBlz || v.chkSteuer || v.chkHandel || v.chkEmail) ? Presence::AsStored : Presence::Absent;
    // Items with no switch or amount are always taken as stored.
    default: return Presence::AsStored;
    }
}

namespace {

// The kind of shape a section from "AText65" on holds: the kind stored with it, or for a file
// written before the kind was stored, the kind its keys give away.
QString drawnShapeKind(const platform::IniFile& ini, const QString& name)
{
    // A stored kind wins. Otherwise the keys are tested in this order, so a section with both
    // Fontname and Linewidth counts as text. If no key matches, the kind is empty.
    const QString stored = ini.ReadString(name, key::ShapeKind, QString());
    if (!stored.isEmpty())
        return stored;
    if (ini.ValueExists(name, key::Fontname))
        return QStringLiteral("text");
    if (ini.ValueExists(name, key::Linewidth))
        return QStringLiteral("line");
    if (ini.ValueExists(name, key::Right))
        return QStringLiteral("bitmap");
    if (ini.ValueExists(name, key::UseFill))
        return QStringLiteral("rectangle");
    return QString();
}

// One shape the user drew, read from its section with the keys the writers give its kind.
std::unique_ptr<platform::PageShape> loadDrawnShape(const platform::IniFile& ini, int number, QStringList& messages)
{
    const QString name = QStringLiteral("AText") + QString::number(number);
    std::unique_ptr<platform::PageShape> shape = platform::createShape(drawnShapeKind(ini, name));
    // A null result makes loadDrawnShapes skip the section.
    if (!shape || dynamic_cast<platform::GroupShape*>(shape.get()))
        return nullptr; // a group is stored without its shapes
    const Section section(ini, number);
    // Text shapes get their auto-size flag first, then text and font. Style and alignment fall
    // back to the current values turned into words and read back.
    if (auto* text = dynamic_cast<platform::TextBaseShape*>(shape.get())) {
        text->setAutoSize(section.flag(key::Autosize, text->autoSize()));
        text->setText(section.text(key::ShapeText, text->text()));
        text->setFontName(section.text(key::Fontname, text->fontName()));
        text->setFontSize(section.number(key::Fontsize, text->fontSize()));
        text->setFontStyle(StrtoFontStyle(section.text(key::Fontstyle, FontStyletoStr(text->fontStyle()))));
        text->setAlignment(StrToAligment(section.text(key::Aligment, AligmentToStr(text->alignment()))));
        text->setFontColor(section.integer(key::Fontcolor, text->fontColor()));
    }
    shape->setDocLeft(section.number(key::Left, shape->docLeft()));
    shape->setDocTop(section.number(key::Top, shape->docTop()));
    // A picture's size comes from its absolute Right and Bottom edges, as in loadPictureItem. The
    // picture file is loaded after the box is set, and a failure is only reported.
    if (auto* picture = dynamic_cast<platform::BitmapShape*>(shape.get())) {
        const double right = section.real(key::Right, double(picture->docLeft()) + picture->docWidth());
        const double bottom = section.real(key::Bottom, double(picture->docTop()) + picture->docHeight());
        picture->setDocWidth(float(right - picture->docLeft()));
        picture->setDocHeight(float(bottom - picture->docTop()));
        loadNamedPicture(*picture, section.text(key::Logo, QString()), messages);
    } else {
        shape->setDocWidth(section.number(key::Width, shape->docWidth()));
        shape->setDocHeight(section.number(key::Height, shape->docHeight()));
    }
    if (auto* polygon = dynamic_cast<platform::PolygonShape*>(shape.get())) {
        polygon->setUseFill(section.flag(key::UseFill, polygon->useFill()));
        polygon->setFillColor(section.integer(key::Fillcolor, polygon->fillColor()));
        polygon->setOutlineColor(section.integer(key::LineOutColor, polygon->outlineColor()));
        polygon->setOutlineWidth(section.number(key::LineOutwidth, polygon->outlineWidth()));
    }
    // A line reads Linecolor after the polygon block has read Fillcolor, so for a line the
    // Linecolor value is the fill colour that remains.
    if (auto* line = dynamic_cast<platform::LineShape*>(shape.get())) {
        line->setLineWidth(section.number(key::Linewidth, line->lineWidth()));
        line->setFillColor(section.integer(key::Linecolor, line->fillColor()));
    }
    shape->setVisible(section.flag(key::Visible, shape->isVisible()));
    shape->setName(section.text(key::ShapeName, shape->name()));
    return shape;
}

// The shapes the user drew besides the page items: the sections "AText65" up to the stored shape
// count (sections above it are left over from an earlier, larger page).
void loadDrawnShapes(platform::PageDocument& document, const platform::IniFile& ini, QStringList& messages)
{
    // A missing count reads as 0 and loads no drawn shapes, and the count is capped at
    // kPageItemCount + kMaxDrawnShapes. For example, a stored count of kPageItemCount + 3 reads
    // three sections.
    const int count = std::min(ini.ReadInteger(QStringLiteral("Shapecount"), QStringLiteral("ShapeCount"), 0),
                               kPageItemCount + kMaxDrawnShapes);
    for (int number = kPageItemCount; number < count; ++number) {
        // A section that yields no shape is skipped, and the following sections still load.
        if (auto shape = loadDrawnShape(ini, number, messages))
            document.addShape(std::move(shape));
    }
}

QStringList loadLayout(platform::PageDocument& document, const QString& iniPath, const FormValues& values,
                       PageItemMap* items, const LoaderRules& rules)
{
    platform::recoverFolder(QFileInfo(iniPath).absolutePath()); // saved as a set with "img.ini"
    platform::checkLayoutFile(iniPath);
    const platform::IniFile ini(iniPath);
    QStringList messages;
    // One chain serves the whole load, so font style and alignment carry over between text items
    // in index order.
    SectionChain chain;
    for (int index = 0; index < kPageItemCount; ++index) {
        const Presence presence = itemPresence(index, values, rules);
        // An absent item gets no shape and no map entry.
        if (presence == Presence::Absent)
            continue;
        const Section section(ini, index);
        platform::PageShape* shape = nullptr;
        switch (pageItem(index).kind) {
        case ItemKind::Text:
            shape = loadTextItem(document, index, section, presence, values, chain, items, rules);
            break;
        case ItemKind::Picture: shape = loadPictureItem(document, index, section, items, rules, messages); break;
        case ItemKind::Frame: shape = loadFrameItem(document, index, section, items); break;
        case ItemKind::Line: shape = loadLineItem(document, index, section, items, rules); break;
        }
        // Shown and Hidden override the visibility the section stored; AsStored keeps it.
        if (presence != Presence::AsStored)
            shape->setVisible(presence == Presence::Shown);
    }
    loadDrawnShapes(document, ini, messages);
    return messages;
}

} // namespace

QStringList loadStandardForm(platform::PageDocument& document, const QString& iniPath, const FormValues& values,
                             PageItemMap* items, const LoaderRules& rules)
{
    // Passes the caller's rules through, while loadFurtherForm always uses
    // LoaderRules::furtherForm.
    return loadLayout(document, iniPath, values, items, rules);
}

QStringList loadFurtherForm(platform::PageDocument& document, const QString& path, const FormValues& values,
                            PageItemMap* items)
{
    return loadLayout(document, path, values, items, LoaderRules::furtherForm());
}

} // namespace designer
