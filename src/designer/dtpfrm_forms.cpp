// The form designer's form commands: building and loading the page, opening page documents, and
// writing the page as a layout file.
#include "designer/dtpfrm.h"
#include "designer/infoeig1.h"
#include "designer/layoutkeys.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/page/documentfile.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapes.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <algorithm>

namespace {

// The standard form's layout file in the program folder. m_saveStandardClick writes it,
// dtp_standard reads it, and standardformular_bereitstellen creates it only when it is missing.
const QString kStandardForm = QStringLiteral("mstand.ini");
// Written only together with the standard form. Each bitmap shape writes its edges under
// kPictureSection with the same four keys, so a later bitmap on the page overwrites the values of
// an earlier one.
const QString kLogoRectFile = QStringLiteral("img.ini");
const QString kPictureSection = QStringLiteral("Bild");

// Layout sections are named by number, for example 3 gives "AText3". The loaders in formbuild
// build the same names, so both sides must stay in step.
QString sectionName(int number) { return QStringLiteral("AText") + QString::number(number); }

// Tells the user what a form load had to leave out; the form itself is on the page.
void tellLoadMessages(const QStringList& messages)
{
    if (!messages.isEmpty())
        platform::MessageBox::show(messages.join(QLatin1Char('\n')));
}

} // namespace

// ---- building and loading ----------------------------------------------------------------------

void Tfrmdtp::dtp_standard_alle()
{
    // Builds every page item from the current window values without reading any file. Each new
    // shape's id is recorded against its item index in m_pageItems, which layoutSections later
    // uses to write each item back to its own section.
    designer::buildDefaultForm(*dtp_1, designer::FormValues::fromWindows(), &m_pageItems);
}

void Tfrmdtp::dtp_standard()
{
    // The loader returns messages for whatever it had to leave out. The shape list gets entries
    // for the drawn shapes before those messages are shown.
    const QStringList messages = designer::loadStandardForm(*dtp_1, platform::programFile(kStandardForm),
                                                            designer::FormValues::fromWindows(), &m_pageItems);
    listDrawnShapes();
    tellLoadMessages(messages);
}

void Tfrmdtp::dtp_weiteres_form()
{
    // A cancelled dialog loads nothing. Because WeiteresFormularffnen1Click has already cleared
    // the page by then, the page stays empty.
    platform::OpenDialog dialog;
    dialog.Filter = QStringLiteral("Formulardatei (*.for)|*.for");
    dialog.Title = QStringLiteral("Formular laden");
    dialog.DefaultExt = QStringLiteral("for");
    if (!dialog.execute())
        return;
    const QStringList messages =
        designer::loadFurtherForm(*dtp_1, dialog.FileName, designer::FormValues::fromWindows(), &m_pageItems);
    listDrawnShapes();
    tellLoadMessages(messages);
}

// ---- form commands -----------------------------------------------------------------------------

void Tfrmdtp::StandardFormular1Click()
{
    // Order matters here: the page is made editable and cleared before the default items are
    // built, and the refresh pass runs last so that the position edits and property labels come
    // from the new shapes.
    m_saveStandard->setEnabled(true);
    resetTools();
    dtp_1->setReadOnly(false);
    dtp_1->setViewMode(platform::PageDocument::ViewMode::Edit);
    clearPage();
    dtp_standard_alle();
    propertyRefreshPass();
}

void Tfrmdtp::AktuellesFormular1Click()
{
    m_saveStandard->setEnabled(true);
    resetTools();
    // The standard form as saved, to be changed and saved again as the standard form.
    dtp_1->setReadOnly(false);
    dtp_1->setViewMode(platform::PageDocument::ViewMode::Edit);
    if (kontavo)
        kontavo->inidatei_laden();
    clearPage();
    dtp_standard();
}

void Tfrmdtp::WeiteresFormularffnen1Click()
{
    // A further form can come from any file, so saving it as the standard form is switched off
    // here. The two standard-form commands switch it back on.
    m_saveStandard->setEnabled(false);
    resetTools();
    dtp_1->setReadOnly(false);
    dtp_1->setViewMode(platform::PageDocument::ViewMode::Edit);
    clearPage();
    dtp_weiteres_form();
    propertyRefreshPass();
}

void Tfrmdtp::StandardFormular2Click()
{
    dtp_1->setReadOnly(false);
    resetTools();
    clearPage();
    dtp_standard_alle();
    propertyRefreshPass();
}

void Tfrmdtp::propertyRefreshPass()
{
    // Selects each shape in turn so the property labels are filled from it, then deselects it
    // again. Only rectangle shapes update the position edits, and no shape visited by the pass
    // stays selected afterwards.
    for (int n = 0; n < dtp_1->shapeCount(); ++n) {
        platform::PageShape* shape = dtp_1->shape(n);
        dtp_1->select(shape);
        if (dynamic_cast<platform::RectangleShape*>(shape))
            showPosition(*shape);
        if (info_eigen)
            info_eigen->fillFromShape(shape, designer::AlignmentForm::Number);
        dtp_1->deselect(shape);
    }
}

void Tfrmdtp::m_obenClick()
{
    platform::OpenDialog dialog;
    dialog.Filter = QStringLiteral("Formular (*.hsf)|*.hsf");
    dialog.Title = QStringLiteral("Formular öffnen");
    dialog.DefaultExt = QStringLiteral("hsf");
    if (!dialog.execute())
        return;
    // The shapes of a page document are no page items of a form.
    platform::loadDocumentFile(*dtp_1, dialog.FileName);
    // With the map empty, layoutSections numbers the sections by page order, so saving such a page
    // writes shape n to section "AText" n.
    m_pageItems.clear();
}

void Tfrmdtp::m_saveClick()
{
    platform::SaveDialog dialog;
    dialog.Filter = QStringLiteral("Formulardatei (*.for)|*.for");
    dialog.Title = QStringLiteral("Formular speichern");
    dialog.DefaultExt = QStringLiteral("for");
    if (!dialog.execute())
        return;
    platform::IniFile ini(dialog.FileName);
    platform::IniBatch batch({&ini}); // the layout reaches its file whole or not at all
    // A null picture file marks the target as a further form. If writeLayout throws, commit is
    // never reached.
    writeLayout(ini, nullptr);
    batch.commit();
}

void Tfrmdtp::m_saveStandardClick()
{
    platform::IniFile ini(platform::programFile(kStandardForm));
    platform::IniFile img(platform::programFile(kLogoRectFile));
    platform::IniBatch batch({&ini, &img}); // both files whole, or neither
    writeLayout(ini, &img);
    batch.commit();
}

// ---- layout files ------------------------------------------------------------------------------

int Tfrmdtp::pageItemOf(const platform::PageShape* shape) const
{
    // Returns -1 for a null shape or for one whose id was never registered, as with shapes the
    // user drew or loaded from a page document.
    return shape ? m_pageItems.value(shape->id(), -1) : -1;
}

void Tfrmdtp::registerPageItem(const platform::PageShape* shape, int index)
{
    if (shape)
        m_pageItems.insert(shape->id(), index);
}

QVector<int> Tfrmdtp::layoutSections() const
{
    // Gives each shape its section number, in page order. A page item keeps its own index; if two
    // shapes claim the same item, only the first keeps it. All other shapes are numbered from
    // kPageItemCount upward. Example: items [5, 5, none] give [5, kPageItemCount, kPageItemCount +
    // 1]. If no shape has an item, the numbers are simply the positions 0, 1, 2 and so on.
    const platform::Page* page = dtp_1->currentPage();
    const int count = page->shapeCount();
    QVector<int> numbers(count, -1);
    QSet<int> taken;
    for (int n = 0; n < count; ++n) {
        const int item = pageItemOf(page->shape(n));
        if (item >= 0 && !taken.contains(item)) {
            numbers[n] = item;
            taken.insert(item);
        }
    }
    if (taken.isEmpty()) {
        for (int n = 0; n < count; ++n)
            numbers[n] = n;
        return numbers;
    }
    int next = designer::kPageItemCount;
    for (int& number : numbers)
        if (number < 0)
            number = next++;
    return numbers;
}

void Tfrmdtp::writeLayout(platform::IniFile& ini, platform::IniFile* img)
{
    const platform::Page* page = dtp_1->currentPage();
    const QVector<int> sections = layoutSections();
    // Items the current invoice leaves out (an amount below "0,00") keep their sections from the
    // last save, so the count reaches past the highest section written: the shapes drawn behind
    // the items are read up to it.
    int count = page->shapeCount();
    // Example: three shapes written to sections 5, 20 and 66 give a count of 67, not 3.
    for (int number : sections)
        count = std::max(count, number + 1);
    ini.WriteInteger(QStringLiteral("Shapecount"), QStringLiteral("ShapeCount"), count);
    designer::LayoutTarget target;
    target.furtherForm = img == nullptr;
    target.logoPath = logoPath;
    if (info_eigen)
        target.carriedText = info_eigen->lbl_shapetext->text();
    for (int n = 0; n < page->shapeCount(); ++n) {
        const platform::PageShape& shape = *page->shape(n);
        const int number = sections.value(n, n);
        const QString section = sectionName(number);
        for (const designer::LayoutKey& k : designer::layoutKeys(shape, number, target))
            ini.WriteString(section, k.key, k.value);
        // The position edits and the property labels show what was written last, as after
        // selecting each shape in turn.
        if (info_eigen)
            info_eigen->fillFromShape(&shape);
        // Pictures show their edges as computed for the file, groups leave the position edits as
        // they were, and every other shape shows its own position.
        if (dynamic_cast<const platform::BitmapShape*>(&shape)) {
            showPositionTexts(designer::pictureEdges(shape));
        } else if (!dynamic_cast<const platform::GroupShape*>(&shape)) {
            showPosition(shape);
        }
        // carriedText starts as the property label's text and becomes each text shape's text once
        // that shape is written. So layoutKeys sees, for every shape, the text of the last text
        // shape written before it.
        if (auto* text = dynamic_cast<const platform::TextShape*>(&shape))
            target.carriedText = *designer::labelTexts(*text).shapetext;
        if (img && dynamic_cast<const platform::BitmapShape*>(&shape)) {
            const designer::PositionTexts edges = designer::pictureEdges(shape);
            img->WriteString(kPictureSection, designer::key::Left, edges.left);
            img->WriteString(kPictureSection, designer::key::Top, edges.top);
            img->WriteString(kPictureSection, designer::key::Right, edges.width);
            img->WriteString(kPictureSection, designer::key::Bottom, edges.height);
        }
    }
    dtp_1->clearSelection();
}

void Tfrmdtp::standardformular_bereitstellen()
{
    const QString file = platform::programFile(kStandardForm);
    // Runs only when the standard file is missing; an existing file is never rebuilt here.
    if (QFileInfo::exists(file))
        return;
    // The page and the item map are emptied before building and again on every way out, so the
    // generated form never stays on the page.
    dtp_1->clearPage();
    m_pageItems.clear();
    try {
        dtp_standard_alle();
    } catch (const platform::KontavoError&) {
        dtp_1->clearPage();
        m_pageItems.clear();
        return;
    }
    try {
        m_saveStandardClick();
    } catch (...) {
        dtp_1->clearPage();
        m_pageItems.clear();
        QFile::remove(file); // no half-written standard form
        throw;
    }
    dtp_1->clearPage();
    m_pageItems.clear();
}
