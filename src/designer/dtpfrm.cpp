#include "designer/dtpfrm.h"
#include <QFile>
#include <QFileInfo>

#include "designer/infoeig1.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/handler.h"
#include "platform/inifile.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"
#include "shared/amounts.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

Tfrmdtp* frmdtp = nullptr;

using designer::numberText;

namespace {

const QString kStandardForm = QStringLiteral("mstand.ini");
const QString kLogoRectFile = QStringLiteral("img.ini");
const QString kPictureSection = QStringLiteral("Bild");

QString sectionName(int number) { return QStringLiteral("AText") + QString::number(number); }

Tinfo_eigen& propertyLabels()
{
    if (!info_eigen)
        throw platform::KontavoError(QStringLiteral("Das Fenster \"Info Eigenschaften\" fehlt."));
    return *info_eigen;
}

QLineEdit* positionEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

Tfrmdtp::Tfrmdtp(QWidget* parent) : platform::Form(QStringLiteral("frmdtp"), QStringLiteral("Formular"), parent)
{
    dtp_1 = new platform::PageDocument(this);
    dtp_1->setObjectName(QStringLiteral("dtp_1"));
    dtp_1->setReadOnly(true);
    dtp_1->setViewMode(platform::PageDocument::ViewMode::Browse);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* datei = MainMenu1->addMenu(QStringLiteral("Datei"));
    m_save = datei->addAction(QStringLiteral("Speichern als Formular"));
    m_save->setObjectName(QStringLiteral("m_save"));
    m_saveStandard = datei->addAction(QStringLiteral("Speichern als Standardformular"));
    m_saveStandard->setObjectName(QStringLiteral("m_saveStandard"));
    datei->addSeparator();
    Beenden1 = datei->addAction(QStringLiteral("Beenden"));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));

    Fontbox = new platform::ComboBox(this);
    Fontbox->setObjectName(QStringLiteral("Fontbox"));
    Fontbox->setItems(QFontDatabase::families());
    Fontbox->setText(QStringLiteral("Arial"));
    cb_fontsize = new QComboBox(this);
    cb_fontsize->setObjectName(QStringLiteral("cb_fontsize"));
    cb_fontsize->addItems({"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "36", "48", "72"});
    cb_grad = new QComboBox(this);
    cb_grad->setObjectName(QStringLiteral("cb_grad"));
    cb_grad->addItems({QStringLiteral("90°  links"), QStringLiteral("180°  links"), QStringLiteral("270°  links"),
                       QStringLiteral("90°  rechts"), QStringLiteral("180°  rechts"), QStringLiteral("270°  rechts")});

    dtp_1View = new platform::PageView(this);
    dtp_1View->setObjectName(QStringLiteral("dtp_1View"));
    dtp_1View->setDocument(dtp_1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(dtp_1View);
    scroll->setAlignment(Qt::AlignHCenter);

    ed_left = positionEdit("ed_left", this);
    ed_top = positionEdit("ed_top", this);
    ed_width = positionEdit("ed_width", this);
    ed_height = positionEdit("ed_height", this);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pn_rechts"));
    auto* edits = new QFormLayout(panel);
    const auto blueLabel = [panel](const QString& caption) {
        auto* label = new QLabel(caption, panel);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(palette);
        return label;
    };
    edits->addRow(blueLabel(QStringLiteral("Links")), ed_left);
    edits->addRow(blueLabel(QStringLiteral("Top")), ed_top);
    edits->addRow(blueLabel(QStringLiteral("Breite")), ed_width);
    edits->addRow(blueLabel(QStringLiteral("Höhe")), ed_height);
    panel->setFixedWidth(180);

    auto* tools = new QHBoxLayout;
    tools->addWidget(Fontbox);
    tools->addWidget(cb_fontsize);
    tools->addWidget(new QLabel(QStringLiteral("Winkel: "), this));
    tools->addWidget(cb_grad);
    tools->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(scroll, 1);
    body->addWidget(panel, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addLayout(tools);
    layout->addLayout(body, 1);

    using platform::connectHandler;
    connectHandler(m_save, &QAction::triggered, this, &Tfrmdtp::m_saveClick);
    connectHandler(m_saveStandard, &QAction::triggered, this, &Tfrmdtp::m_saveStandardClick);
    connectHandler(Beenden1, &QAction::triggered, this, &Tfrmdtp::Beenden1Click);
    connectHandler(dtp_1, &platform::PageDocument::selectionChanged, this, &Tfrmdtp::dtp_1SelectionChanged);
}

void Tfrmdtp::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    if (!event->spontaneous()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        platform::runHandler([this] { FormShow(); });
    }
}

void Tfrmdtp::FormShow()
{
    resetTools();
    dtp_1->clearPage();
    m_pageItems.clear();
    dtp_standard();
}

void Tfrmdtp::resetTools()
{
    cb_grad->setCurrentIndex(-1);
    cb_fontsize->setCurrentIndex(4);
    Fontbox->setText(QStringLiteral("Arial"));
}

void Tfrmdtp::Beenden1Click() { close(); }

void Tfrmdtp::dtp_standard_alle()
{
    designer::buildDefaultForm(*dtp_1, designer::FormValues::fromWindows(), &m_pageItems);
}

void Tfrmdtp::dtp_standard()
{
    designer::loadStandardForm(*dtp_1, platform::programFile(kStandardForm), designer::FormValues::fromWindows(),
                               &m_pageItems);
}

void Tfrmdtp::standardformular_bereitstellen()
{
    const QString file = platform::programFile(kStandardForm);
    if (QFileInfo::exists(file))
        return;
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

void Tfrmdtp::dtp_1SelectionChanged()
{
    if (info_eigen)
        info_eigen->fillFromShape(dtp_1->lastSelectedShape());
}

int Tfrmdtp::pageItemOf(const platform::PageShape* shape) const
{
    return shape ? m_pageItems.value(shape->id(), -1) : -1;
}

void Tfrmdtp::registerPageItem(const platform::PageShape* shape, int index)
{
    if (shape)
        m_pageItems.insert(shape->id(), index);
}

QVector<int> Tfrmdtp::layoutSections() const
{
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

void Tfrmdtp::m_saveClick()
{
    platform::SaveDialog dialog;
    dialog.Filter = QStringLiteral("Formulardatei (*.for)|*.for");
    dialog.Title = QStringLiteral("Formular speichern");
    dialog.DefaultExt = QStringLiteral("for");
    if (!dialog.execute())
        return;
    platform::IniFile ini(dialog.FileName);
    writeLayout(ini, nullptr);
}

void Tfrmdtp::m_saveStandardClick()
{
    platform::IniFile ini(platform::programFile(kStandardForm));
    platform::IniFile img(platform::programFile(kLogoRectFile));
    writeLayout(ini, &img);
}

void Tfrmdtp::showPosition(float left, float top, float width, float height)
{
    ed_left->setText(numberText(left));
    ed_top->setText(numberText(top));
    ed_width->setText(numberText(width));
    ed_height->setText(numberText(height));
}

void Tfrmdtp::writeLayout(platform::IniFile& ini, platform::IniFile* img)
{
    Tinfo_eigen& labels = propertyLabels();
    platform::Page* page = dtp_1->currentPage();
    ini.WriteInteger(QStringLiteral("Shapecount"), QStringLiteral("ShapeCount"), page->shapeCount());
    const QVector<int> sections = layoutSections();
    // Every shape is selected in turn, which fills the property labels; the keys are written from
    // the labels and the position edits, key by key.
    for (int n = 0; n < page->shapeCount(); ++n) {
        platform::PageShape* shape = page->shape(n);
        const int number = sections.value(n, n);
        const QString section = sectionName(number);
        dtp_1->select(shape);
        ini.WriteInteger(section, QStringLiteral("Shape"), number);
        ini.WriteString(section, QStringLiteral("ShapeText"), labels.lbl_shapetext->text());
        ini.WriteString(section, QStringLiteral("ShapeName"), section);
        if (dynamic_cast<platform::RectangleShape*>(shape))
            writePolygonKeys(ini, section, *shape);
        if (dynamic_cast<platform::PolygonShape*>(shape))
            writePolygonKeys(ini, section, *shape);
        if (dynamic_cast<platform::LineShape*>(shape))
            writeLineKeys(ini, section, *shape);
        if (dynamic_cast<platform::TextShape*>(shape))
            writeTextKeys(ini, section, *shape);
        if (dynamic_cast<platform::BitmapShape*>(shape))
            writePictureKeys(ini, section, *shape, img);
        dtp_1->deselect(shape);
    }
    for (int n = 0; n < page->shapeCount(); ++n)
        dtp_1->deselect(page->shape(n));
}

void Tfrmdtp::writePolygonKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape)
{
    Tinfo_eigen& labels = propertyLabels();
    showPosition(shape.docLeft(), shape.docTop(), shape.docWidth(), shape.docHeight());
    labels.fillPolygonRows(static_cast<const platform::PolygonShape&>(shape));
    ini.WriteString(section, QStringLiteral("Left"), ed_left->text());
    ini.WriteString(section, QStringLiteral("Top"), ed_top->text());
    ini.WriteString(section, QStringLiteral("Width"), ed_width->text());
    ini.WriteString(section, QStringLiteral("Height"), ed_height->text());
    ini.WriteString(section, QStringLiteral("UseFill"), labels.lbl_usefill->text());
    ini.WriteString(section, QStringLiteral("Fillcolor"), labels.lbl_fillcolor->text());
    ini.WriteString(section, QStringLiteral("LineOutColor"), labels.lbl_lineoutcolor->text());
    ini.WriteString(section, QStringLiteral("LineOutwidth"), labels.lbl_lineoutwidth->text());
    ini.WriteString(section, QStringLiteral("Fontsize"), labels.lbl_fontsize->text());
    ini.WriteString(section, QStringLiteral("Visible"), labels.lbl_visible->text());
}

void Tfrmdtp::writeLineKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape)
{
    Tinfo_eigen& labels = propertyLabels();
    showPosition(shape.docLeft(), shape.docTop(), shape.docWidth(), shape.docHeight());
    labels.fillLineRows(static_cast<const platform::LineShape&>(shape));
    ini.WriteString(section, QStringLiteral("Left"), ed_left->text());
    ini.WriteString(section, QStringLiteral("Top"), ed_top->text());
    ini.WriteString(section, QStringLiteral("Width"), ed_width->text());
    ini.WriteString(section, QStringLiteral("height"), ed_height->text());
    ini.WriteString(section, QStringLiteral("Linewidth"), labels.lbl_linewidth->text());
    ini.WriteString(section, QStringLiteral("Linecolor"), labels.lbl_linecolor->text());
    ini.WriteString(section, QStringLiteral("Visible"), labels.lbl_visible->text());
}

void Tfrmdtp::writeTextKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape)
{
    Tinfo_eigen& labels = propertyLabels();
    showPosition(shape.docLeft(), shape.docTop(), shape.docWidth(), shape.docHeight());
    labels.fillTextRows(static_cast<const platform::TextShape&>(shape));
    ini.WriteString(section, QStringLiteral("Left"), ed_left->text());
    ini.WriteString(section, QStringLiteral("Top"), ed_top->text());
    ini.WriteString(section, QStringLiteral("Width"), ed_width->text());
    ini.WriteString(section, QStringLiteral("height"), ed_height->text());
    ini.WriteString(section, QStringLiteral("ShapeText"), labels.lbl_shapetext->text());
    ini.WriteString(section, QStringLiteral("Fontname"), labels.lbl_fontname->text());
    ini.WriteString(section, QStringLiteral("Fontstyle"), labels.lbl_fontstyle->text());
    ini.WriteString(section, QStringLiteral("Aligment"), labels.lbl_aligment->text());
    ini.WriteString(section, QStringLiteral("Fontcolor"), labels.lbl_fontcolor->text());
    ini.WriteString(section, QStringLiteral("Fontsize"), labels.lbl_fontsize->text());
    ini.WriteString(section, QStringLiteral("Autosize"), labels.lbl_autosize->text());
    ini.WriteString(section, QStringLiteral("Visible"), labels.lbl_visible->text());
}

void Tfrmdtp::writePictureKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape,
                               platform::IniFile* img)
{
    Tinfo_eigen& labels = propertyLabels();
    // Right and bottom edge: the exact sums of the single-precision edge and size, not rounded to
    // single precision once more (12.4 + 191 gives "203,39999961853", as left and width read back).
    ed_left->setText(numberText(shape.docLeft()));
    ed_top->setText(numberText(shape.docTop()));
    ed_width->setText(shared::formatGeneral(double(shape.docLeft()) + double(shape.docWidth())));
    ed_height->setText(shared::formatGeneral(double(shape.docTop()) + double(shape.docHeight())));
    labels.lbl_visible->setText(designer::flagText(shape.isVisible()));
    ini.WriteString(section, QStringLiteral("Left"), ed_left->text());
    ini.WriteString(section, QStringLiteral("Top"), ed_top->text());
    ini.WriteString(section, QStringLiteral("Right"), ed_width->text());
    ini.WriteString(section, QStringLiteral("Bottom"), ed_height->text());
    if (img) {
        img->WriteString(kPictureSection, QStringLiteral("Left"), ed_left->text());
        img->WriteString(kPictureSection, QStringLiteral("Top"), ed_top->text());
        img->WriteString(kPictureSection, QStringLiteral("Right"), ed_width->text());
        img->WriteString(kPictureSection, QStringLiteral("Bottom"), ed_height->text());
    } else {
        ini.WriteString(section, QStringLiteral("Logo"), logoPath);
    }
    ini.WriteString(section, QStringLiteral("Visible"), labels.lbl_visible->text());
}
