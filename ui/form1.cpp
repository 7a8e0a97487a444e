// Form1: the table of its controls, their looks, the start-up scaling and the two commands.
#include "form1.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <variant>
#include <vector>

#include "application.h"
#include "platform.h"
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
const QColor kStyles;  // invalid: the style's own colour

constexpr int kWindowLeft = 75;
constexpr int kWindowTop = 42;
constexpr int kWindowWidth = 653;
constexpr int kWindowHeight = 508;
constexpr int kFieldFrame = 8;
constexpr double kLegibleContrast = 4.5;

constexpr const char* kDescription =
    "     This generator creates a  g[ij]  matrix  of  transportation costs  for  the \n"
    "     Uncapacitated  Facility  Location Problem.  The matrix  has   exactly \n"
    "     10 noninfinity elements for each colomn j.  In other words, each client \n"
    "     has exactly 10 available facilities. The fixed costs are  equal  to 3000 \n"
    "     for all facilities.\n"
    "\n"
    "    The generator allows to choose  a  convenient  drive  and  saves  the \n"
    "     noninfinity elements of the matrix in the following format: \n"
    "                     i   j  g[ij]  - facility, client, transportation cost. \n"
    "    The resulted file has 1000 rows.";

// The member a row fills; its type says what kind of control the row is.
using Member = std::variant<TPanel * TForm1::*, QLabel * TForm1::*, QFrame * TForm1::*, QLineEdit * TForm1::*,
                            TCodeEdit * TForm1::*, QPushButton * TForm1::*, QPlainTextEdit * TForm1::*>;

// One control of the window as designed: name, member, geometry and own font height (0: the
// panel's font) at 120 pixels per inch, text, font face (nullptr: the panel's font, bold), italic,
// colours and the command a click runs.
struct ControlRow {
    ControlGeometry designed;
    Member member;
    const char* text;
    const char* face;
    bool italic;
    QColor foreground;
    QColor background;
    void (TForm1::*click)();
};

// Panel1 first: every other control is on it and takes its font. The scaling of each control is
// independent of the others, so the order in which they are scaled does not matter. Built for each
// window: the system's active-caption colour is read when the window is made.
std::vector<ControlRow> Controls() {
    const QColor caption = ActiveCaptionColor();
    // clang-format off
    return {
        {{"Panel1", 2, 2, 640, 471, 13}, &TForm1::Panel1, "", "MS Sans Serif", false, kBlack, caption, nullptr},
        {{"Label1", 104, 16, 438, 26, 23}, &TForm1::Label1, "Uncapacitated Facility Location Problem", "Arial", true,
         kRed, caption, nullptr},
        {{"Label2", 72, 72, 108, 23, 20}, &TForm1::Label2, "Dimension", "Courier New", true, kWhite, caption, nullptr},
        {{"Label3", 368, 72, 48, 23, 20}, &TForm1::Label3, "Data", "Courier", true, kWhite, caption, nullptr},
        {{"Label4", 48, 128, 64, 16, 13}, &TForm1::Label4, "Facilities", "MS Sans Serif", false, kSilver, caption,
         nullptr},
        {{"Label5", 48, 168, 48, 16, 13}, &TForm1::Label5, "Clients", "MS Sans Serif", false, kSilver, caption,
         nullptr},
        {{"Label6", 248, 128, 135, 16, 13}, &TForm1::Label6, "Transportation cost", "MS Sans Serif", false, kSilver,
         caption, nullptr},
        {{"Label7", 296, 172, 80, 16, 13}, &TForm1::Label7, "Density (%)", "MS Sans Serif", false, kSilver, caption,
         nullptr},
        {{"Label8", 416, 104, 31, 16, 13}, &TForm1::Label8, "from", "MS Sans Serif", false, kWhite, caption, nullptr},
        {{"Label9", 504, 104, 14, 16, 13}, &TForm1::Label9, "to", "MS Sans Serif", false, kWhite, caption, nullptr},
        {{"Label10", 54, 228, 47, 20, 17}, &TForm1::Label10, "Code", "MS Sans Serif", false, kWhite, caption, nullptr},
        {{"Bevel1", 30, 64, 580, 145, 0}, &TForm1::Bevel1, "", nullptr, false, kStyles, kStyles, nullptr},
        {{"Edit1", 136, 126, 73, 24, 0}, &TForm1::Edit1, "100", nullptr, false, kStyles, kStyles, nullptr},
        {{"Edit2", 136, 164, 73, 24, 0}, &TForm1::Edit2, "100", nullptr, false, kStyles, kStyles, nullptr},
        {{"Edit3", 400, 126, 73, 24, 0}, &TForm1::Edit3, "0", nullptr, false, kStyles, kStyles, nullptr},
        {{"Edit4", 488, 126, 73, 24, 0}, &TForm1::Edit4, "4", nullptr, false, kStyles, kStyles, nullptr},
        {{"Edit5", 400, 166, 73, 24, 0}, &TForm1::Edit5, "10", nullptr, false, kStyles, kStyles, nullptr},
        {{"Edit6", 120, 228, 57, 24, 0}, &TForm1::Edit6, "332", nullptr, false, kStyles, kStyles, nullptr},
        {{"SpeedButton1", 232, 224, 217, 33, 17}, &TForm1::SpeedButton1, "Create and Save", "Arial", true, kMaroon,
         kStyles, &TForm1::SpeedButton1Click},
        {{"SpeedButton2", 504, 224, 89, 33, 17}, &TForm1::SpeedButton2, "Exit", "Arial", true, kMaroon, kStyles,
         &TForm1::SpeedButton2Click},
        {{"Memo1", 60, 278, 520, 177, 0}, &TForm1::Memo1, kDescription, nullptr, false, kBlack, kSilver, nullptr},
    };
    // clang-format on
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    if (!color.isValid()) return;
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

int LogicalPixelsPerInch() {
    QScreen* screen = QGuiApplication::screenAt(QPoint(kWindowLeft, kWindowTop));
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : kDesignedPixelsPerInch;
}

QString Form1Caption() { return QString(47, QLatin1Char(' ')) + QStringLiteral("Benchmarks generator"); }

// The program's icon from its PNG files, one per size, each decoded only when a size is drawn: a
// frame needs 16 or 32 pixels, and decoding every size up to 256 at start is most of what the
// icon costs.
class TIconEngine : public QIconEngine {
public:
    explicit TIconEngine(std::map<int, QString> files) : m_files(std::move(files)) {}

    [[nodiscard]] QIconEngine* clone() const override { return new TIconEngine(*this); }
    [[nodiscard]] QString key() const override { return QStringLiteral("uflgen"); }
    bool isNull() override { return m_files.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& [size, file] : m_files) sizes << QSize(size, size);
        return sizes;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (m_files.empty()) return {};
        const int side = Side(size);
        return {side, side};
    }
    // The smallest file at least as large as asked, scaled down to the size asked; never larger
    // than the largest file.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (m_files.empty() || size.isEmpty()) return {};
        const int side = Side(size);
        const auto file = m_files.lower_bound(side);
        auto [decoded, added] = m_decoded.try_emplace(file->first);
        if (added) decoded->second.load(file->second);
        if (decoded->second.isNull() || file->first == side) return decoded->second;
        return decoded->second.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    [[nodiscard]] int Side(const QSize& size) const {
        return std::min({size.width(), size.height(), std::prev(m_files.end())->first});
    }

    std::map<int, QString> m_files;  // by size in pixels
    std::map<int, QPixmap> m_decoded;
};

QIcon ProgramIcon() {
    std::map<int, QString> files;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QString file = QStringLiteral(":/icons/%1/org.uflgen.Uflgen.png").arg(size);
        if (QFile::exists(file)) files.emplace(size, std::move(file));
    }
    if (files.empty()) return QIcon::fromTheme(QStringLiteral("org.uflgen.uflgen"));
    return QIcon(new TIconEngine(std::move(files)));
}

// Alt with a key that types: Windows' edit boxes type nothing for it (the key goes to the window's
// menu, and this window has none), and neither do the window's. AltGr, which Windows reports as
// Ctrl+Alt, still types its character.
bool TypedWithAlt(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) && !key.text().isEmpty() &&
           key.text().at(0).isPrint();
}

const QString kRasterFace = QStringLiteral("MS Sans Serif");

// The first of the faces that is installed alone, or all of them when none is. Asked for a face
// that is missing, Qt has fontconfig search its fallbacks for every style anew, which is most of
// what the window's fonts cost at start.
QStringList InstalledFirst(const QStringList& faces) {
    static std::map<QString, QStringList> chosen;
    auto [found, added] = chosen.try_emplace(faces.join(QLatin1Char(',')));
    if (added) {
        static const QStringList installed = QFontDatabase::families();
        const auto face = std::find_if(faces.begin(), faces.end(), [](const QString& candidate) {
            return installed.contains(candidate, Qt::CaseInsensitive);
        });
        found->second = face == faces.end() ? faces : QStringList{*face};
    }
    return found->second;
}

// A font of the given face, or the nearest face of the same kind, at a character height in pixels
// and a style. Every face, the one standing in for the raster "MS Sans Serif" too, is drawn at the
// height the layout's two steps give it: the boxes were scaled for those heights. Sized instead for
// the raster font's taller text, the stand-ins outgrew them: the description wrapped and was cut.
QFont FaceFont(const QString& face, int characterHeight, bool bold, bool italic) {
    // The faces the layout was drawn with, then their nearest kin; Debian's fonts-liberation has
    // faces with the metrics of Arial and Courier New.
    static const std::map<QString, std::pair<QStringList, QFont::StyleHint>> kSubstitutes = {
        {kRasterFace,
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
    font.setFamilies(InstalledFirst(families));
    font.setStyleHint(hint);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The style's greyed text of a disabled field, darkened (or lightened) towards the normal text
// just enough to be read: the parameter fields are disabled, yet showing them is what they are for.
QColor LegibleDisabledText(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
    const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
    QColor strong = palette.color(QPalette::Active, QPalette::Text);
    if (ContrastRatio(strong, base) < kLegibleContrast) {
        strong = ContrastRatio(kBlack, base) > ContrastRatio(kWhite, base) ? kBlack : kWhite;
    }
    constexpr int kSteps = 32;
    for (int step = 0; step < kSteps; ++step) {
        const auto mix = [step](int from, int to) { return from + (to - from) * step / kSteps; };
        const QColor candidate(mix(grey.red(), strong.red()), mix(grey.green(), strong.green()),
                               mix(grey.blue(), strong.blue()));
        if (ContrastRatio(candidate, base) >= kLegibleContrast) return candidate;
    }
    return strong;
}

// Builds the control of one row on its parent and gives it its kind's settings; geometry, font and
// the rest follow in the walk of the table.
QWidget* Build(TForm1& form, TPanel* TForm1::*member, const ControlRow& row, QWidget* parent) {
    auto* panel = new TPanel(parent);
    SetColor(panel, QPalette::Window, row.background);
    SetColor(panel, QPalette::WindowText, row.foreground);
    return form.*member = panel;
}

QWidget* Build(TForm1& form, QLabel* TForm1::*member, const ControlRow& row, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(row.text), parent);
    label->setAutoFillBackground(true);
    label->setMargin(0);
    SetColor(label, QPalette::Window, row.background);
    SetColor(label, QPalette::WindowText, row.foreground);
    return form.*member = label;
}

QWidget* Build(TForm1& form, QFrame* TForm1::*member, const ControlRow&, QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setMidLineWidth(0);
    bevel->lower();  // under the labels it frames
    return form.*member = bevel;
}

QWidget* Build(TForm1& form, QLineEdit* TForm1::*member, const ControlRow& row, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromLatin1(row.text), parent);
    edit->setReadOnly(true);
    edit->setEnabled(false);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, LegibleDisabledText(palette));
    edit->setPalette(palette);
    return form.*member = edit;
}

QWidget* Build(TForm1& form, TCodeEdit* TForm1::*member, const ControlRow& row, QWidget* parent) {
    auto* edit = new TCodeEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());  // the Code has no length limit
    edit->setText(QString::fromLatin1(row.text));
    // Selected from the start: without a window manager keys can reach the field before it ever
    // gets a focus event, and typing must still replace the code.
    edit->selectAll();
    return form.*member = edit;
}

QWidget* Build(TForm1& form, QPushButton* TForm1::*member, const ControlRow& row, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(row.text), parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    SetColor(button, QPalette::ButtonText, row.foreground);
    QObject::connect(button, &QPushButton::clicked, &form,
                     [&form, click = row.click] { TApplication::RunCommand([&form, click] { (form.*click)(); }); });
    return form.*member = button;
}

QWidget* Build(TForm1& form, QPlainTextEdit* TForm1::*member, const ControlRow& row, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WordWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    SetColor(memo, QPalette::Base, row.background);
    SetColor(memo, QPalette::Text, row.foreground);
    memo->setPlainText(QString::fromLatin1(row.text));
    return form.*member = memo;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
    setAutoFillBackground(true);
    SetColor(this, QPalette::Window, kNavy);

    // Step 1: the window's font for the screen's resolution; step 2 (in BuildControls): the
    // controls for the height of "0" in that font, which is the designed font's text height at
    // that character height, whatever face stands in for it. The fonts themselves follow in
    // ApplyFonts, once the window is shown.
    m_pixelsPerInch = metrics ? metrics->pixelsPerInch : LogicalPixelsPerInch();
    m_windowFontHeight = WindowFontHeightForScreen(kDesignedWindowFontHeight, m_pixelsPerInch);

    BuildScrollBox();
    BuildControls(m_pixelsPerInch, DesignedTextHeight(m_windowFontHeight));
    SaveDialog1 = new TSaveDialog(this);

    move(kWindowLeft, kWindowTop);
    resize(kWindowWidth, kWindowHeight);
    Edit6->installEventFilter(this);
    Memo1->installEventFilter(this);
    Edit6->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() = default;

void TForm1::BuildScrollBox() {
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
}

void TForm1::BuildControls(int pixelsPerInch, int textHeight) {
    QWidget* client = ScrollBox1->widget();
    for (const ControlRow& row : Controls()) {
        const ControlGeometry c = ScaleControl(row.designed, textHeight, pixelsPerInch);
        QWidget* parent = Panel1 ? static_cast<QWidget*>(Panel1) : client;
        QWidget* widget = std::visit([&](auto member) { return Build(*this, member, row, parent); }, row.member);
        widget->setObjectName(QString::fromStdString(c.name));
        widget->setGeometry(c.left, c.top, c.width, c.height);
        if (widget == Panel1) client->setFixedSize(c.left + c.width, c.top + c.height);
    }
}

// Finding and loading the fonts is most of what the window costs before it can be drawn. Run
// once the window is shown, that overlaps with the window system mapping it, and it is done before
// the window is first drawn, when it is exposed at the latest.
void TForm1::ApplyFonts() {
    if (m_fontsApplied) return;
    m_fontsApplied = true;
    const int textHeight = DesignedTextHeight(m_windowFontHeight);
    for (const ControlRow& row : Controls()) {
        const ControlGeometry c = ScaleControl(row.designed, textHeight, m_pixelsPerInch);
        QWidget* widget = std::visit([this](auto member) -> QWidget* { return this->*member; }, row.member);
        if (row.face) widget->setFont(FaceFont(QString::fromLatin1(row.face), c.fontHeight, true, row.italic));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->adjustSize();  // labels size themselves to their text, keeping left and top
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->resize(c.width, QFontMetrics(edit->font()).height() + kFieldFrame);
        }
    }
    // The window's own font last: Panel1 has its own by then, and no control on it takes this one.
    setFont(FaceFont(kRasterFace, m_windowFontHeight, false, false));
}

bool TForm1::focusNextPrevChild(bool next) {
    const bool moved = QWidget::focusNextPrevChild(next);
    // Tab into the Code selects its whole text. Its focus event does that while the window is
    // active; without a window manager the window may take keys without ever being active, and
    // then the focus moves without an event.
    if (moved && focusWidget() == Edit6 && !isActiveWindow()) Edit6->selectAll();
    return moved;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_outerSizeFitted) {
        m_outerSizeFitted = true;
        QTimer::singleShot(0, this, &TForm1::ApplyFonts);  // while the window system maps the window
        // The frame is known only once the window is on screen; the stored size is the outer one.
        QTimer::singleShot(0, this, &TForm1::FitOuterSize);
        // The icon once the window is drawn: X11 takes every size of it into the window's
        // properties at once, and the window shows sooner without waiting for that. A window that
        // is not drawn (started minimised) gets it a moment later.
        if (QWindow* window = windowHandle()) window->installEventFilter(this);
        constexpr int kIconAtTheLatest = 300;  // milliseconds
        QTimer::singleShot(kIconAtTheLatest, this, &TForm1::GiveIconSoon);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Edit6 || watched == Memo1) &&
        TypedWithAlt(*static_cast<QKeyEvent*>(event))) {
        event->ignore();  // not typed, and on to the window as an unused key
        return true;
    }
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        ApplyFonts();  // before the first drawing, if the window came before the timer
        GiveIconSoon();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::GiveIconSoon() {
    if (m_iconGiven) return;
    m_iconGiven = true;
    QTimer::singleShot(0, this, [this] { setWindowIcon(ProgramIcon()); });
}

void TForm1::FitOuterSize() {
    if (isMaximized() || isMinimized()) return;
    // Where the system places frames itself, the stored place and size are given to it as they are.
    if (SetOuterGeometry(*this, QRect(kWindowLeft, kWindowTop, kWindowWidth, kWindowHeight))) return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const int extraWidth = outer.width() - inner.width();
    const int extraHeight = outer.height() - inner.height();
    if (extraWidth > 0 || extraHeight > 0) {
        resize(kWindowWidth - extraWidth, kWindowHeight - extraHeight);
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
