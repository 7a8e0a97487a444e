// The window built for each common resolution, offscreen (on Linux and under Wine): every control
// where the layout rule puts it, every label's text and every line of the description whole.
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
    ExpectDescriptionShowsWhole(form);
    // The fonts come once the window is shown, and before it is first drawn.
    first.ExpectFinalLooks();
}

INSTANTIATE_TEST_SUITE_P(Window, LayoutRule, ::testing::ValuesIn(kResolutions),
                         [](const ::testing::TestParamInfo<Resolution>& param) {
                             return std::to_string(param.param.pixelsPerInch) + "ppi";
                         });

#ifndef _WIN32
// Between the common resolutions the steps round differently: at every one from 96 to 192 ppi the
// description shows whole and no label is cut. Not under Wine, where after some tens of windows in
// one process a new one now and then takes 30 s to show; the common resolutions above run there.
TEST(LayoutSteps, ShowTheDescriptionWholeAtEveryResolutionFrom96To192) {
    for (int ppi = 96; ppi <= 192; ++ppi) {
        SCOPED_TRACE(std::to_string(ppi) + " ppi");
        TForm1 form(ScreenMetrics{ppi});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ExpectDescriptionShowsWhole(form);
        ExpectNoLabelClipped(form);
    }
}
#endif

}  // namespace
}  // namespace uflgen::test
