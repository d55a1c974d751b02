// The core's typed notices reach the listeners present when they are posted.

#include "appcore/CoreNotices.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CoreNotices, ListenersHearEachNoticeUntilRemoved)
{
    std::vector<int32_t> heard;
    int doc = 0;
    // Listener a logs a fixed 1 and b logs the numeric kind, 2225 for ResultSavedAs, so the vector
    // shows both who was called and in which order.
    const int32_t a = AddCoreNoticeListener([&](const SCoreNotice& n) {
        EXPECT_EQ(n.pDocument, &doc);
        heard.push_back(1);
    });
    const int32_t b =
        AddCoreNoticeListener([&](const SCoreNotice& n) { heard.push_back(static_cast<int32_t>(n.eKind)); });
    PostCoreNotice({ECoreNotice::ResultSavedAs, &doc});
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2225}));
    // From here only b adds an entry; once b is removed too, the third post must leave the size at
    // 3.
    RemoveCoreNoticeListener(a);
    PostCoreNotice({ECoreNotice::ResultSavedAs, &doc});
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2225, 2225}));
    RemoveCoreNoticeListener(b);
    PostCoreNotice({ECoreNotice::ResultSavedAs, &doc});
    EXPECT_EQ(heard.size(), 3u);
}
