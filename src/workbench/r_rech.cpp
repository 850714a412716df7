#include "workbench/r_rech.h"
#include "shared/colors.h"

#include "designer/dtpfrm.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/fields.h"
#include "platform/handler.h"
#include "platform/scaling.h"
#include "platform/statusbar.h"
#include "platform/styleicons.h"
#include "workbench/screenscale.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

Tkontavo* kontavo = nullptr;

namespace {
const QString kCloseQuestion =
    QStringLiteral("Wollen Sie wirklich beenden ohne die\rVeränderung der Datei zu speichern ?");
}

Tkontavo::Tkontavo(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("kontavo"));
    setWindowTitle(QStringLiteral("Kontavo Vers. 3.0"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    resize(798, 559);
    // The controls are made at the font scaled for this screen; changing the font of the whole
    // window once they are made would cost more than making them.
    m_screenScale = screenScale();
    setFont(atScreenScale(font));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    createToolBar();
    layout->addWidget(AdvPanel4);
    createPages();
    layout->addWidget(PageControl1, 1);

    StatusBar1 = new platform::StatusBar({300, 100, 100}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    lbl_pfad = new QLabel(this);
    lbl_pfad->setObjectName(QStringLiteral("lbl_pfad"));
    lbl_pfad->hide();
    lbl_dname = new QLabel(this);
    lbl_dname->setObjectName(QStringLiteral("lbl_dname"));
    lbl_dname->hide();

    OpenDialog1.Filter = QStringLiteral("Rechnungsdatei (*.srd)|*.srd");
    SaveDialog1.Filter = QStringLiteral("Rechnungsdatei (*.srd)|*.srd");
    OpenDialog2.Filter = QStringLiteral("Rich Text (*.rtf)|*.rtf|Text  (*.txt)|*.txt");
    SaveDialog3.Filter = QStringLiteral("Rich Text (*.rtf)|*.rtf");
    // A letter is written under the chosen name with ".rtf" and ".dat" added, a closing invoice
    // under the name as chosen: either replaces what is there without asking.
    SaveDialog3.OverwritePrompt = false;

    createMenu();
    PageControl1->setCurrentIndex(1);
    m_activePage = 1;
    platform::connectHandler(PageControl1, &QTabWidget::currentChanged, this, &Tkontavo::PageControl1Change);
    // The fields go into lines of the invoice files and lists; only the line-item text may hold
    // line breaks, as the line-items grid keeps several lines in a cell.
    platform::keepOnOneLine(this, {ed_artikel});
    scaleToScreen();
    aufmassFeldbreiten();
    // The customer fields show a company name whole at the window's font, whatever the screen.
    platform::setMinimumTextWidth({ed_knr_rech, ed_firma1_rech, ed_firma2_rech, ed_adress_rech, ed_adress2_rech,
                                   ed_plz_rech, ed_ort_rech},
                                  31);
    // Menus and pop-up menus are windows of their own, which take no font from the main window.
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setFont(this->font());
    alsGespeichertMerken();
}

void Tkontavo::createToolBar()
{
    AdvPanel4 = new QWidget(this);
    AdvPanel4->setObjectName(QStringLiteral("AdvPanel4"));
    AdvPanel4->setFixedHeight(35);
    AdvPanel4->setAutoFillBackground(true);
    QPalette palette = AdvPanel4->palette();
    palette.setColor(QPalette::Window, shared::kColorHeader);
    AdvPanel4->setPalette(palette);
    auto* row = new QHBoxLayout(AdvPanel4);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(2);

    const auto button = [this, row](QToolButton*& member, const char* name, const QString& hint,
                                    QStyle::StandardPixmap icon) {
        member = new QToolButton(AdvPanel4);
        member->setObjectName(QString::fromLatin1(name));
        member->setFixedSize(29, 29);
        member->setAutoRaise(true);
        member->setIcon(platform::standardIcon(icon));
        member->setToolTip(hint);
        row->addWidget(member);
    };
    button(symbtn_beenden, "symbtn_beenden", QString(), QStyle::SP_DialogCloseButton);
    button(symbtn_open, "symbtn_open", QStringLiteral("Datei öffnen"), QStyle::SP_DialogOpenButton);
    button(symbtn_new, "symbtn_new", QStringLiteral("Neue Datei"), QStyle::SP_FileIcon);
    button(symbtn_del, "symbtn_del", QStringLiteral("Datei löschen"), QStyle::SP_TrashIcon);
    button(symbtn_print, "symbtn_print", QStringLiteral("Drucken"), QStyle::SP_FileDialogDetailedView);
    button(symbtn_user, "symbtn_user", QStringLiteral("Einstellungen"), QStyle::SP_ComputerIcon);
    button(symbtn_help, "symbtn_help", QStringLiteral("Hilfe"), QStyle::SP_DialogHelpButton);
    button(symbtn_pdf, "symbtn_pdf", QStringLiteral("Pdf Datei"), QStyle::SP_FileDialogContentsView);
    button(symbtn_excel, "symbtn_excel", QStringLiteral("Excel Datei"), QStyle::SP_FileDialogListView);
    button(symbtn_save, "symbtn_save", QStringLiteral("Datei speichern"), QStyle::SP_DialogSaveButton);
    row->addStretch(1);

    lbl_sperre = new QLabel(AdvPanel4);
    lbl_sperre->setObjectName(QStringLiteral("lbl_sperre"));
    lbl_sperre->hide();
}

void Tkontavo::createPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const auto page = [this](QWidget*& member, const char* name, const QString& caption) {
        member = new QWidget(PageControl1);
        member->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(member, caption);
    };
    page(TabSheet2, "TabSheet2", QStringLiteral("Rechnung"));
    page(TabSheet3, "TabSheet3", QStringLiteral("Rechnungsdaten"));
    page(TabSheet4, "TabSheet4", QStringLiteral("LV Positionen"));
    page(TabSheet1, "TabSheet1", QStringLiteral("Aufmass"));

    const auto helpButton = [](QPushButton*& member, const char* name, QWidget* page) {
        member = new QPushButton(QStringLiteral("Hilfe"), page);
        member->setObjectName(QString::fromLatin1(name));
    };
    helpButton(btn_help_r, "btn_help_r", TabSheet2);
    helpButton(btn_help_rd, "btn_help_rd", TabSheet3);
    helpButton(btn_help_lv, "btn_help_lv", TabSheet4);
    helpButton(btn_help_a, "btn_help_a", TabSheet1);

    createRechnungPage();
    createRechnungsdatenPage();
    createLvPage();
    createAufmassPage();
}

workbench::WindowScale Tkontavo::screenScale() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The designed client size; the frame is whatever the window system adds.
    const QSize client(798, 559);
    const QSize outer = client + (frameGeometry().size() - geometry().size());
    if (!screen)
        return {false, outer, 1, 1};
    return workbench::scaleForScreen(client, outer, screen->size());
}

QFont Tkontavo::atScreenScale(const QFont& font) const
{
    return m_screenScale.changed ? platform::scaledFont(font, m_screenScale.numerator, m_screenScale.denominator) : font;
}

QRect Tkontavo::atScreenScale(const QRect& designRect) const
{
    if (!m_screenScale.changed)
        return designRect;
    const auto scaled = [this](int v) { return int(qint64(v) * m_screenScale.numerator / m_screenScale.denominator); };
    return QRect(scaled(designRect.x()), scaled(designRect.y()), scaled(designRect.width()), scaled(designRect.height()));
}

void Tkontavo::scaleToScreen()
{
    if (!m_screenScale.changed)
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(m_screenScale.size - frame);
    // The fonts were scaled as the controls were made.
    platform::scaleWidgetSizes(this, m_screenScale.numerator, m_screenScale.denominator);
}

namespace {

// Lays the window out completely before its first frame. Every widget made asks to be polished
// once the event loop runs (and a push button then asks for a new layout), the texts read at
// start ask for new layouts, and each layout that changes asks its parent's anew: without this
// the first frame is drawn before the last of them and drawn again right after.
class LayoutBeforeFirstFrame : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
            for (int round = 0; round < 8; ++round) // one round per level of nested layouts
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void Tkontavo::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    platform::runHandler([this] { FormShow(); });
    platform::runHandler([] {
        if (frmdtp)
            frmdtp->standardformular_bereitstellen();
    });
    // The page that is active when the window appears is shown with it, with the company data read.
    platform::runHandler([this] {
        if (PageControl1->currentWidget() == TabSheet3)
            TabSheet3Show();
    });
    alsGespeichertMerken();
    // Drawn once, in its final layout, instead of drawn and drawn again.
    if (windowHandle())
        windowHandle()->installEventFilter(new LayoutBeforeFirstFrame(windowHandle()));
}

void Tkontavo::closeEvent(QCloseEvent* event)
{
    bool close = false;
    platform::runHandler([&] { close = FormCloseQuery(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

bool Tkontavo::FormCloseQuery()
{
    return platform::MessageBox::confirm(kCloseQuestion);
}

void Tkontavo::PageControl1Change()
{
    const int page = PageControl1->currentIndex();
    if (page == m_activePage)
        return;
    m_activePage = page;
    if (PageControl1->currentWidget() == TabSheet2)
        TabSheet2Show();
    else if (PageControl1->currentWidget() == TabSheet3)
        TabSheet3Show();
    else if (PageControl1->currentWidget() == TabSheet1)
        TabSheet1Show();
}
