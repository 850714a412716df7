/*
 * Provides the dialog in which the invoice sentence is chosen, and the helper that splits a
 * sentence in two. The combo box cb_rsatz holds the stored list of sentences, kept as one line
 * each in "cbx.dat"; the first label holds the chosen sentence, stored in "lbl.dat". Each time the
 * dialog is shown by the program, both files are read. The list buttons append or remove an entry
 * and then rewrite the whole list file. btn_rsatz splits the combo text across the two labels, and
 * OK stores only the first label's text and then closes the dialog.
 */
#include "designer/dlg2.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/fields.h"
#include "platform/handler.h"
#include "platform/linetext.h"
#include "platform/textfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tedform* edform = nullptr;

namespace designer {

std::pair<QString, QString> splitSentence(const QString& sentence)
{
    // Only a sentence longer than kSentenceSplit is split. With kSentenceSplit N, a sentence of N
    // + 5 characters gives its first N characters and the last 5, while one of exactly N
    // characters stays whole with an empty rest.
    if (sentence.size() > kSentenceSplit)
        return {sentence.left(kSentenceSplit), sentence.mid(kSentenceSplit)};
    return {sentence, QString()};
}

} // namespace designer

namespace {

const QString kListFile = QStringLiteral("cbx.dat");
const QString kSentenceFile = QStringLiteral("lbl.dat");
const QString kSentenceCaption = QStringLiteral("Rechnungssatz");

// Both sentence labels use one fixed size, wrapping and plain text, so characters in a sentence
// are never read as markup.
QLabel* sentenceLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(433, 37);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 128));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

Tedform::Tedform(QWidget* parent) : platform::Form(QStringLiteral("edform"), QStringLiteral("Eingabe Rechungssatz"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setClientSize(455, 238);

    Label1 = new QLabel(QStringLiteral("Bitte geben Sie hier den Rechnungssatz ein:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbl_rsatz = sentenceLabel("lbl_rsatz", this);
    lbl_rsatz2 = sentenceLabel("lbl_rsatz2", this);

    cb_rsatz = new platform::ComboBox(this);
    cb_rsatz->setObjectName(QStringLiteral("cb_rsatz"));
    cb_rsatz->setFixedWidth(433);
    // Shown until "cbx.dat" has been read for the first time.
    cb_rsatz->setItems({
        QStringLiteral("Überweisen Sie bitte die Rechnungssumme in der vereinbarten Frist auf unser Geschäftskonto."),
        QStringLiteral("Bitte überweisen Sie die Rechnungssumme auf unser Konro."),
        QStringLiteral("Bitte überweisen Sie in der vereinbarten Frist die Rechnungssumme auf unser Konto."),
    });

    btn_cbliste = button("btn_cbliste", QStringLiteral("Rechnungssatz in Liste übernehmen"), this);
    btn_cbliste_lsh = button("btn_cbliste_lsh", QStringLiteral("Rechnungssatz aus Liste löschen"), this);
    btn_rsatz = button("btn_rsatz", QStringLiteral("Rechnungssatz übernehmen"), this);
    btn_ed_datei = button("btn_ed_datei", QStringLiteral("OK"), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 8, 11, 8);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(lbl_rsatz);
    layout->addWidget(lbl_rsatz2);
    layout->addWidget(cb_rsatz);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(btn_cbliste);
    listButtons->addWidget(btn_cbliste_lsh);
    layout->addLayout(listButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btn_rsatz);
    bottom->addStretch(1);
    bottom->addWidget(btn_ed_datei);
    layout->addLayout(bottom);

    // A sentence is one line of "cbx.dat" and of "lbl.dat".
    platform::keepOnOneLine(this);

    using platform::connectHandler;
    connectHandler(btn_rsatz, &QPushButton::clicked, this, &Tedform::btn_rsatzClick);
    connectHandler(btn_cbliste, &QPushButton::clicked, this, &Tedform::btn_cblisteClick);
    connectHandler(btn_cbliste_lsh, &QPushButton::clicked, this, &Tedform::btn_cbliste_lshClick);
    connectHandler(btn_ed_datei, &QPushButton::clicked, this, &Tedform::btn_ed_dateiClick);
    platform::onDoubleClick(cb_rsatz, [this] { cb_rsatzDblClick(); });
    platform::onDoubleClick(cb_rsatz->lineEdit(), [this] { cb_rsatzDblClick(); });
}

void Tedform::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    // Only show events the program itself causes run FormShow; spontaneous ones from the window
    // system do not reread the files.
    if (!event->spontaneous())
        platform::runHandler([this] { FormShow(); });
}

void Tedform::FormShow()
{
    // A missing "cbx.dat" ends the step here: neither the list nor the sentence changes.
    const QStringList sentences = platform::readTextLines(platform::programFile(kListFile));
    // The list is replaced before the sentence file is read.
    cb_rsatz->setItems(sentences);
    lbl_rsatz->setText(platform::readFirstLine(platform::programFile(kSentenceFile)));
}

void Tedform::btn_rsatzClick()
{
    // Both labels are cleared first, so a short sentence also empties the second label.
    lbl_rsatz->clear();
    lbl_rsatz2->clear();
    const auto [first, rest] = designer::splitSentence(cb_rsatz->text());
    lbl_rsatz->setText(first);
    lbl_rsatz2->setText(rest);
}

// A double click copies the whole combo text into the first label without splitting it, and leaves
// the second label as it is.
void Tedform::cb_rsatzDblClick() { lbl_rsatz->setText(cb_rsatz->text()); }

int Tedform::chosenIndex() const
{
    const int index = cb_rsatz->currentIndex();
    // The current index counts only while the edit still shows that item's text; text typed over
    // an item gives -1.
    if (index >= 0 && cb_rsatz->itemText(index) == cb_rsatz->text())
        return index;
    return -1;
}

void Tedform::btn_cblisteClick()
{
    // The text is checked before it is appended. It is appended even when the list already holds
    // the same sentence.
    platform::requireStorableFields({{kSentenceCaption, cb_rsatz->text()}},
                                    QStringLiteral("Der Rechnungssatz wurde nicht in die Liste übernommen."));
    QStringList list = cb_rsatz->items();
    list << cb_rsatz->text();
    cb_rsatz->setItems(list);
    writeList();
}

void Tedform::btn_cbliste_lshClick()
{
    // Only the chosen list entry is removed; with typed text nothing is removed, but the list file
    // is still rewritten.
    const int index = chosenIndex();
    if (index >= 0) {
        QStringList list = cb_rsatz->items();
        list.removeAt(index);
        cb_rsatz->setItems(list);
    }
    writeList();
}

void Tedform::btn_ed_dateiClick()
{
    // Only the first label is stored, as a single line; text split off into lbl_rsatz2 is not
    // written to the file.
    platform::requireStorableFields({{kSentenceCaption, lbl_rsatz->text()}},
                                    QStringLiteral("Der Rechnungssatz wurde nicht gespeichert."));
    platform::writeTextLines(platform::programFile(kSentenceFile), {lbl_rsatz->text()});
    close();
}

void Tedform::writeList() { platform::writeTextLines(platform::programFile(kListFile), cb_rsatz->items()); }
