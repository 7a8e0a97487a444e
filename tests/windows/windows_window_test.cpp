// The window's Windows-only behaviour, through the real widgets: the panel in the system's
// active-caption colour, UTF-16 file names, and the failures that only Windows' CreateFile has.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "uflgen/generator.h"
#include "uflgen/instance_text.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

// Sets one system colour for a scope, as the Control Panel would, and puts the old one back.
class SystemColor {
public:
    SystemColor(int element, COLORREF color) : m_element(element), m_saved(GetSysColor(element)) {
        EXPECT_TRUE(SetSysColors(1, &m_element, &color));
    }
    ~SystemColor() { SetSysColors(1, &m_element, &m_saved); }
    SystemColor(const SystemColor&) = delete;
    SystemColor& operator=(const SystemColor&) = delete;

private:
    int m_element;
    COLORREF m_saved;
};

class WindowsWindow : public WindowTest {
protected:
    [[nodiscard]] std::filesystem::path Dir() const { return m_dir.Path(); }
    static QString ToQString(const std::filesystem::path& path) { return QString::fromStdWString(path.wstring()); }
};

// The colour is the system's before the window is made, as when the user picked it earlier. It is
// one no theme has, so the fixed colour of other systems cannot pass for it.
class ActiveCaption : public WindowTest {
protected:
    static constexpr COLORREF kChosen = RGB(0x3C, 0x8D, 0x2F);
    SystemColor m_caption{COLOR_ACTIVECAPTION, kChosen};
};

std::string ReadPath(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ActiveCaption, PaintsThePanelAndItsLabelsInTheSystemsColour) {
    const QColor expected(GetRValue(kChosen), GetGValue(kChosen), GetBValue(kChosen));
    EXPECT_EQ(m_form->Panel1->palette().color(QPalette::Window), expected);
    for (const QLabel* label : {m_form->Label1, m_form->Label4, m_form->Label10}) {
        EXPECT_EQ(label->palette().color(QPalette::Window), expected) << label->objectName().toStdString();
    }
}

TEST_F(WindowsWindow, SavesUnderANameOutsideTheAnsiCodePage) {
    // Greek, Cyrillic, CJK and a character beyond the Basic Multilingual Plane: only UTF-16 holds all.
    const std::filesystem::path folder = Dir() / L"\u0394\u03b5\u03b4\u03bf\u03bc\u03ad\u03bd\u03b1";
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / L"\u0437\u0430\u0434\u0430\u0447\u0430-\u5de5\u5382-\U0001F3ED.txt";
    m_form->Edit6->setText(QStringLiteral("-332"));
    AnswerDialog(ToQString(file));
    Click(m_form->SpeedButton1);
    EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0].text.toStdString());
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadPath(file), RenderInstanceText(MakeInstance(-332)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no second, mangled name";
}

// A file another program holds: what CreateFile answers when the window saves over it.
struct HeldFile {
    const char* what;
    DWORD access;  // how the other program opened it
    DWORD share;
    const char* message;
};

void PrintTo(const HeldFile& held, std::ostream* out) { *out << held.what; }

class HeldFiles : public WindowsWindow, public ::testing::WithParamInterface<HeldFile> {};

TEST_P(HeldFiles, ShowTheSystemsAnswerAndKeepTheFile) {
    const HeldFile& held = GetParam();
    const std::filesystem::path file = Dir() / L"held.txt";
    const std::string before(100, 'x');
    { std::ofstream(file, std::ios::binary) << before; }
    HANDLE other = CreateFileW(file.c_str(), held.access, held.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);

    AnswerDialog(ToQString(file));
    Click(m_form->SpeedButton1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, QString::fromLatin1(held.message));
    EXPECT_TRUE(m_form->isVisible());
    CloseHandle(other);
    EXPECT_EQ(ReadPath(file), before) << "the held file is left as it was";

    AnswerDialog(ToQString(file));
    Click(m_form->SpeedButton1);
    EXPECT_EQ(m_boxes.size(), 1u) << "once let go, the same name saves";
    EXPECT_EQ(ReadPath(file), RenderInstanceText(MakeInstance(332)));
}

// The window asks for writing and lets others read: each holder below conflicts with that.
const HeldFile kHeldFiles[] = {
    {"OpenWithoutSharing", GENERIC_READ, 0, "I/O error 32."},
    {"OpenForReadingWithoutSharingWrites", GENERIC_READ, FILE_SHARE_READ, "I/O error 32."},
    {"OpenForWriting", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, "I/O error 32."},
};

INSTANTIATE_TEST_SUITE_P(WindowsWindow, HeldFiles, ::testing::ValuesIn(kHeldFiles),
                         [](const ::testing::TestParamInfo<HeldFile>& param) { return param.param.what; });

}  // namespace
}  // namespace uflgen::test
