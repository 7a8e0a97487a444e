// Form1: controls, texts, looks, start-up scaling and the two commands.
#include "form1.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "application.h"
#include "save_dialog.h"
#include "uflgen/code_text.h"
#include "uflgen/generator.h"
#include "uflgen/instance_file.h"
#include "uflgen/program_matrix.h"

namespace uflgen {
namespace {

constexpr QColor kNavy(0, 0, 128);
constexpr QColor kRed(255, 0, 0);
constexpr QColor kWhite(255, 255, 255);
constexpr QColor kSilver(192, 192, 192);
constexpr QColor kMaroon(128, 0, 0);
constexpr QColor kBlack(0, 0, 0);
constexpr QColor kButtonShadow(128, 128, 128);

constexpr int kWindowLeft = 75;
constexpr int kWindowTop = 42;
constexpr int kWindowWidth = 653;
constexpr int kWindowHeight = 508;
constexpr int kFieldFrame = 8;

struct LabelLook {
    const char* name;
    const char* text;
    const char* face;
    bool italic;
    QColor color;
};

const LabelLook kLabels[] = {
    {"Label1", "Uncapacitated Facility Location Problem", "Arial", true, kRed},
    {"Label2", "Dimension", "Courier New", true, kWhite},
    {"Label3", "Data", "Courier", true, kWhite},
    {"Label4", "Facilities", "MS Sans Serif", false, kSilver},
    {"Label5", "Clients", "MS Sans Serif", false, kSilver},
    {"Label6", "Transportation cost", "MS Sans Serif", false, kSilver},
    {"Label7", "Density (%)", "MS Sans Serif", false, kSilver},
    {"Label8", "from", "MS Sans Serif", false, kWhite},
    {"Label9", "to", "MS Sans Serif", false, kWhite},
    {"Label10", "Code", "MS Sans Serif", false, kWhite},
};

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

QLineEdit* MakeParameterField(QWidget* parent, const char* name, const char* text) {
    auto* edit = new QLineEdit(QString::fromLatin1(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    SetColor(button, QPalette::ButtonText, kMaroon);
    return button;
}

int LogicalPixelsPerInch() {
    QScreen* screen = QGuiApplication::screenAt(QPoint(kWindowLeft, kWindowTop));
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : kDesignedPixelsPerInch;
}

}  // namespace

QString Form1Caption() { return QString(47, QLatin1Char(' ')) + QStringLiteral("Benchmarks generator"); }

QString DescriptionText() {
    static const char* const kLines[] = {
        "     This generator creates a  g[ij]  matrix  of  transportation costs  for  the ",
        "     Uncapacitated  Facility  Location Problem.  The matrix  has   exactly ",
        "     10 noninfinity elements for each colomn j.  In other words, each client ",
        "     has exactly 10 available facilities. The fixed costs are  equal  to 3000 ",
        "     for all facilities.",
        "",
        "    The generator allows to choose  a  convenient  drive  and  saves  the ",
        "     noninfinity elements of the matrix in the following format: ",
        "                     i   j  g[ij]  - facility, client, transportation cost. ",
        "    The resulted file has 1000 rows.",
    };
    QStringList lines;
    for (const char* line : kLines) lines << QString::fromLatin1(line);
    return lines.join(QLatin1Char('\n'));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/%1/org.uflgen.Uflgen.png").arg(size);
        if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
    }
    return icon.isNull() ? QIcon::fromTheme(QStringLiteral("org.uflgen.Uflgen")) : icon;
}

QFont DesignFont(const QString& face, int pixelHeight, bool bold, bool italic) {
    // The faces the layout was drawn with, then their nearest kin; Debian's fonts-liberation has
    // faces with the metrics of Arial and Courier New.
    static const std::map<QString, std::pair<QStringList, QFont::StyleHint>> kSubstitutes = {
        {QStringLiteral("MS Sans Serif"),
         {{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")},
          QFont::SansSerif}},
        {QStringLiteral("Arial"), {{QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")}, QFont::SansSerif}},
        {QStringLiteral("Courier New"),
         {{QStringLiteral("Liberation Mono"), QStringLiteral("Courier")}, QFont::TypeWriter}},
        {QStringLiteral("Courier"),
         {{QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS")},
          QFont::TypeWriter}},
    };
    QFont font;
    QStringList families{face};
    QFont::StyleHint hint = QFont::AnyStyle;
    if (const auto found = kSubstitutes.find(face); found != kSubstitutes.end()) {
        families << found->second.first;
        hint = found->second.second;
    }
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    auto bevel = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    bevel(rect(), kWhite, kButtonShadow);                         // outer: raised
    bevel(rect().adjusted(1, 1, -1, -1), kButtonShadow, kWhite);  // inner: lowered
}

void TCodeEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) selectAll();
}

TForm1::TForm1(std::optional<ScreenMetrics> metrics) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Form1Caption());
    setWindowIcon(ProgramIcon());
    setAutoFillBackground(true);
    SetColor(this, QPalette::Window, kNavy);

    m_metrics = metrics.value_or(ScreenMetrics{LogicalPixelsPerInch(), 0});
    const int windowFontHeight = WindowFontHeightForScreen(kDesignedWindowFontHeight, m_metrics.pixelsPerInch);
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), windowFontHeight, false, false));
    if (m_metrics.measuredTextHeight == 0) m_metrics.measuredTextHeight = QFontMetrics(font()).height();
    m_layout = ScaleLayout(DesignedLayout(), m_metrics.measuredTextHeight, m_metrics.pixelsPerInch);

    BuildControls();
    ApplyLayout();

    move(kWindowLeft, kWindowTop);
    resize(kWindowWidth, kWindowHeight);
    Edit6->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetColor(ScrollBox1->viewport(), QPalette::Window, kNavy);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);  // the window may shrink below the panel
    layout->addWidget(ScrollBox1);

    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("ClientArea"));
    ScrollBox1->setWidget(client);

    Panel1 = new TPanel(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    SetColor(Panel1, QPalette::Window, ActiveCaptionColor());
    SetColor(Panel1, QPalette::WindowText, kBlack);

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setLineWidth(1);
    Bevel1->setMidLineWidth(0);

    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10};
    for (std::size_t k = 0; k < std::size(kLabels); ++k) {
        auto* label = new QLabel(QString::fromLatin1(kLabels[k].text), Panel1);
        label->setObjectName(QString::fromLatin1(kLabels[k].name));
        label->setAutoFillBackground(true);
        label->setMargin(0);
        SetColor(label, QPalette::Window, ActiveCaptionColor());
        SetColor(label, QPalette::WindowText, kLabels[k].color);
        *labels[k] = label;
    }

    Edit1 = MakeParameterField(Panel1, "Edit1", "100");
    Edit2 = MakeParameterField(Panel1, "Edit2", "100");
    Edit3 = MakeParameterField(Panel1, "Edit3", "0");
    Edit4 = MakeParameterField(Panel1, "Edit4", "4");
    Edit5 = MakeParameterField(Panel1, "Edit5", "10");
    Edit6 = new TCodeEdit(Panel1);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setMaxLength(32767);  // Qt's largest: no practical limit
    Edit6->setText(QStringLiteral("332"));

    SpeedButton1 = MakeButton(Panel1, "SpeedButton1", "Create and Save");
    SpeedButton2 = MakeButton(Panel1, "SpeedButton2", "Exit");
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { TApplication::RunCommand([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { TApplication::RunCommand([this] { SpeedButton2Click(); }); });

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    SetColor(Memo1, QPalette::Base, kSilver);
    SetColor(Memo1, QPalette::Text, kBlack);
    Memo1->setPlainText(DescriptionText());

    QWidget::setTabOrder(Edit1, Edit2);
    QWidget::setTabOrder(Edit2, Edit3);
    QWidget::setTabOrder(Edit3, Edit4);
    QWidget::setTabOrder(Edit4, Edit5);
    QWidget::setTabOrder(Edit5, Edit6);
    QWidget::setTabOrder(Edit6, Memo1);

    SaveDialog1 = new TSaveDialog(this);
}

void TForm1::ApplyLayout() {
    std::map<std::string, ControlGeometry> byName;
    for (const ControlGeometry& c : m_layout) byName[c.name] = c;
    auto place = [&byName](QWidget* widget) {
        const ControlGeometry& c = byName.at(widget->objectName().toStdString());
        widget->setGeometry(c.left, c.top, c.width, c.height);
        return c;
    };

    const ControlGeometry panel = place(Panel1);
    Panel1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), panel.fontHeight, true, false));
    Panel1->parentWidget()->setFixedSize(panel.left + panel.width, panel.top + panel.height);

    place(Bevel1);
    Bevel1->lower();
    QLabel* labels[] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10};
    for (std::size_t k = 0; k < std::size(labels); ++k) {
        const ControlGeometry c = place(labels[k]);
        labels[k]->setFont(DesignFont(QString::fromLatin1(kLabels[k].face), c.fontHeight, true, kLabels[k].italic));
        labels[k]->adjustSize();  // labels size themselves to their text, keeping left and top
    }
    const int fieldHeight = QFontMetrics(Panel1->font()).height() + kFieldFrame;
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, static_cast<QLineEdit*>(Edit6)}) {
        const ControlGeometry c = place(edit);
        edit->resize(c.width, fieldHeight);
    }
    for (QPushButton* button : {SpeedButton1, SpeedButton2}) {
        const ControlGeometry c = place(button);
        button->setFont(DesignFont(QStringLiteral("Arial"), c.fontHeight, true, true));
    }
    place(Memo1);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_outerSizeFitted) {
        m_outerSizeFitted = true;
        // The frame is known only once the window is on screen; the stored size is the outer one.
        QTimer::singleShot(0, this, &TForm1::FitOuterSize);
    }
}

void TForm1::FitOuterSize() {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const int extraWidth = outer.width() - inner.width();
    const int extraHeight = outer.height() - inner.height();
    if (extraWidth > 0 || extraHeight > 0) {
        if (!isMaximized() && !isMinimized()) resize(kWindowWidth - extraWidth, kWindowHeight - extraHeight);
        return;
    }
    // A window manager tells the frame's size a moment after mapping; without one there is none.
    constexpr int kTries = 20;
    constexpr int kInterval = 50;
    if (++m_frameWaits < kTries) QTimer::singleShot(kInterval, this, &TForm1::FitOuterSize);
}

void TForm1::SpeedButton1Click() {
    const std::int32_t code = ParseCode(Edit6->text().toStdString());
    GenerateInstance(code);
    SaveDialog1->SetFilter(QStringLiteral("Text file|*.txt"));
    if (!SaveDialog1->Execute()) return;
    SaveData();
}

void TForm1::SpeedButton2Click() { close(); }

void TForm1::SaveData() { WriteInstanceFile(NativePath(SaveDialog1->FileName())); }

}  // namespace uflgen
