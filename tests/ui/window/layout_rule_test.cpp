// The window built for each common resolution, offscreen (on Linux and under Wine): every control
// where the layout rule puts it, and every label's text whole.
#include <QTest>

#include "layout_check.h"
#include "window_fixture.h"

namespace uflgen::test {
namespace {

class LayoutRule : public ::testing::TestWithParam<Resolution> {};

TEST_P(LayoutRule, PlacesEveryControlByTheDesignedFontsTextHeightAndClipsNoLabel) {
    TForm1 form(ScreenMetrics{GetParam().pixelsPerInch});
    const FirstDrawing first(form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ExpectLaidOutByTheRule(form, GetParam());
    ExpectNoLabelClipped(form);
    // The fonts come once the window is shown, and before it is first drawn.
    first.ExpectFinalLooks();
}

INSTANTIATE_TEST_SUITE_P(Window, LayoutRule, ::testing::ValuesIn(kResolutions),
                         [](const ::testing::TestParamInfo<Resolution>& param) {
                             return std::to_string(param.param.pixelsPerInch) + "ppi";
                         });

}  // namespace
}  // namespace uflgen::test
