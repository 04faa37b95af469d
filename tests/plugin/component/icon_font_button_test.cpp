/*
 * These tests check how NavToolButton and CheckBox choose each state's picture, icon size,
 * tool-button style and icon-font glyph and colour. enterState drives a button into a Held state
 * (disabled, checked, pressed, hovered) with real events, then repaints it with grab(), and that
 * repaint is where the button settles its icon. Results are read back through icon(), iconSize(),
 * toolButtonStyle() or a snapshot. The icon font is loaded once into the shared QIconFont
 * singleton by installedFamily, which also selects the family again on every call. Glyph icons are
 * compared by cacheKey with icons made by iconFont() for the same glyph, colour and size.
 */
#include "component/icon_font_button.h"

#include <gtest/gtest.h>
#include <qiconfont/qiconfont.h>

#include <QHBoxLayout>
#include <QTest>

#include "widget_test_util.h"

namespace {

using button_look::Held;
using telm::pendio::QIconFont;
using telm::pendio::Singleton;

constexpr ushort kAdd = 0xE609, kDelete = 0xE611, kReset = 0xE65B;

QIconFont* iconFont() { return Singleton<QIconFont>::instance(); }

// The project's icon font, installed once for the process (the pendant host does this).
QString installedFamily() {
    // The static lambda runs once per process, and loading the font file must succeed.
    static const QString family = [] {
        EXPECT_TRUE(iconFont()->addFont(QStringLiteral(TELM_ICONFONT_FILE)));
        return iconFont()->fontFamily();
    }();
    // The family is re-added on every call because NoFamilyOrNoColourMeansNoIcon clears it on the
    // shared instance; later tests would otherwise get no glyph icons.
    iconFont()->addFamily(family);
    return family;
}

// Brings the button into a state and repaints it. Press and hover come first: a disabled
// widget takes no mouse input.
template <typename Button>
void enterState(Button& b, const Held& held) {
    // The button is made checkable first so that setChecked has effect.
    b.setCheckable(true);
    b.setChecked(held.checked);
    if (held.hovered) {
        // An Enter event marks the hover without moving the real cursor.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&b, &enter);
    }
    if (held.pressed)
        widget_test::mouse(&b, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    b.setEnabled(!held.disabled);
    // The offscreen repaint is what applies the state's icon, size and style.
    b.grab();
}

QPixmap swatch(Qt::GlobalColor c) {
    // A 16×16 pixmap in one colour, so centreColour reads that colour back at (8, 8).
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

QColor centreColour(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    const QImage image = icon.pixmap(QSize(16, 16), mode).toImage();
    return image.pixelColor(8, 8);
}

TEST(GlyphSetting, HexadecimalCodePointsBecomeOneCharacter) {
    const struct {
        const char* setting;
        QString stored;
    } cases[] = {
        {"0xE900", QString(QChar(0xE900))},
        {"0XE900", QString(QChar(0xE900))},
        {"e900", QString(QChar(0xE900))},
        {"0xe609", QString(QChar(0xE609))},
        {"ab", QString(QChar(0xAB))},
        {"hello", "hello"},
        {"OK", "OK"},
        {"12345", "12345"},
        {"", ""},
    };
    // A setting counts as a hex code point, with an optional 0x or 0X, and is stored as one
    // character, so "ab" becomes U+00AB. Non-hex text, empty text and the five-digit "12345" stay
    // as written. The property setter applies the same conversion as glyphFromSetting.
    NavToolButton button;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(glyphFromSetting(c.setting), c.stored);
        EXPECT_TRUE(button.setProperty("icon_font_text_hover", QString(c.setting)));
        EXPECT_EQ(button.get_icon_font_text_hover(), c.stored);
    }
}

TEST(NavToolButton, IconSizeAndStyleFollowTheDecidingStateWithoutFallBack) {
    const struct {
        const char* name;
        Held held;
        QSize normal, hover, press, check, disable;
        QSize expected;
    } sizes[] = {
        {"normal", {}, {20, 20}, {}, {}, {}, {}, {20, 20}},
        {"hovered", {false, false, false, true}, {20, 20}, {24, 24}, {}, {}, {}, {24, 24}},
        {"pressed beats hovered",
         {false, false, true, true},
         {20, 20},
         {24, 24},
         {28, 28},
         {},
         {},
         {28, 28}},
        {"checked beats pressed",
         {false, true, true, false},
         {20, 20},
         {},
         {28, 28},
         {30, 30},
         {},
         {30, 30}},
        {"disabled without its size keeps the old one",
         {true, false, false, false},
         {20, 20},
         {},
         {},
         {},
         {},
         {16, 16}},
        {"checked without its size: no fall-back to hover",
         {false, true, false, true},
         {20, 20},
         {24, 24},
         {},
         {},
         {},
         {16, 16}},
        {"disabled with its size",
         {true, true, false, false},
         {20, 20},
         {},
         {},
         {30, 30},
         {12, 12},
         {12, 12}},
    };
    // Held fields are disabled, checked, pressed and hovered. The deciding state's size alone
    // counts, and an empty size leaves iconSize unchanged. For example, "checked without its size"
    // stays at the default 16×16 rather than taking hover's 24×24.
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.name);
        NavToolButton b;
        b.set_icon_size_normal(c.normal);
        b.set_icon_size_hover(c.hover);
        b.set_icon_size_press(c.press);
        b.set_icon_size_check(c.check);
        b.set_icon_size_disable(c.disable);
        enterState(b, c.held);
        EXPECT_EQ(b.iconSize(), c.expected);
    }

    NavToolButton b;
    // The default style is TextBesideIcon. Only the normal and disable styles are set here.
    EXPECT_EQ(b.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    b.set_tool_button_style_normal(Qt::ToolButtonIconOnly);
    b.set_tool_button_style_disable(Qt::ToolButtonTextOnly);
    b.grab();
    EXPECT_EQ(b.toolButtonStyle(), Qt::ToolButtonIconOnly);
    enterState(b, {false, false, false, true});  // hovered, no hover style: unchanged
    EXPECT_EQ(b.toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Disabled applies TextOnly; hovered, with no hover style, kept IconOnly above.
    enterState(b, {true, false, false, true});
    EXPECT_EQ(b.toolButtonStyle(), Qt::ToolButtonTextOnly);
}

TEST(IconFontButtons, PictureTakesTheFirstSetStateThatHolds) {
    const struct {
        const char* name;
        Held held;
        std::array<Qt::GlobalColor, 5>
            icons;  // normal, hover, press, check, disable; transparent = none
        QColor expected;
    } cases[] = {
        {"only normal, hovered",
         {false, false, false, true},
         {Qt::red, Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent},
         Qt::red},
        {"hovered",
         {false, false, false, true},
         {Qt::red, Qt::green, Qt::transparent, Qt::transparent, Qt::transparent},
         Qt::green},
        {"disabled without picture: checked next",
         {true, true, true, true},
         {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::transparent},
         Qt::yellow},
        {"disabled without picture: pressed next",
         {true, false, true, true},
         {Qt::red, Qt::green, Qt::blue, Qt::transparent, Qt::transparent},
         Qt::blue},
        {"disabled without picture: normal last",
         {true, true, true, true},
         {Qt::red, Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent},
         Qt::red},
    };
    // Transparent marks an unset state, stored as an empty QIcon. A disabled button without a
    // disable picture takes checked, then pressed, then normal. Both button types must follow the
    // same order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavToolButton nav;
        CheckBox box;
        for (int s = 0; s < 5; ++s) {
            const QIcon icon = c.icons[s] == Qt::transparent ? QIcon() : QIcon(swatch(c.icons[s]));
            // Properties are set by name through the meta-object, as a style sheet would set them.
            nav.setProperty(QStringLiteral("icon_%1")
                                .arg(QStringList{"normal", "hover", "press", "check", "disable"}[s])
                                .toLatin1(),
                            icon);
            box.setProperty(QStringLiteral("icon_%1")
                                .arg(QStringList{"normal", "hover", "press", "check", "disable"}[s])
                                .toLatin1(),
                            icon);
        }
        enterState(nav, c.held);
        enterState(box, c.held);
        EXPECT_EQ(centreColour(nav.icon()), c.expected);
        EXPECT_EQ(centreColour(box.icon()), c.expected);
    }
}

TEST(IconFontButtons, DisabledPictureIsDrawnUnalteredAndAnUnchangedRepaintSetsNoIcon) {
    NavToolButton b;
    b.set_icon_normal(QIcon(swatch(Qt::red)));
    b.set_icon_disable(QIcon(swatch(Qt::blue)));
    enterState(b, {true, false, false, false});
    // The disable picture comes back unaltered in Disabled mode, so the style does not grey it.
    EXPECT_EQ(centreColour(b.icon(), QIcon::Disabled), QColor(Qt::blue))
        << "not greyed by the style";
    const qint64 key = b.icon().cacheKey();
    b.grab();
    b.grab();
    // The same cacheKey after two more repaints shows that an unchanged state sets no new icon.
    EXPECT_EQ(b.icon().cacheKey(), key) << "the same picture is not set again";

    NavToolButton derived;
    // With icon_mode_disabled false, the disable icon itself becomes the icon's normal picture.
    derived.set_icon_mode_disabled(false);
    derived.set_icon_normal(QIcon(swatch(Qt::red)));
    derived.set_icon_disable(QIcon(swatch(Qt::blue)));
    enterState(derived, {true, false, false, false});
    EXPECT_EQ(centreColour(derived.icon()), QColor(Qt::blue)) << "the disable icon itself";
}

// With the project's icon font: the glyph and colour chosen per state, compared by cache key.
TEST(NavToolButton, GlyphAndColourPerState) {
    const QString family = installedFamily();
    // Every expected icon below needs the family, so the test stops without it.
    ASSERT_FALSE(family.isEmpty());
    const struct {
        const char* name;
        Held held;
        std::array<ushort, 5> texts;  // normal, hover, press, check, disable; 0 = none
        std::array<QColor, 5> colours;
        ushort glyph;
        QColor colour;
    } cases[] = {
        {"disabled: only the disable colour set",
         {true, false, false, false},
         {kAdd, 0, 0, 0, 0},
         {QColor("#FFFFFF"), {}, {}, {}, QColor("#FFEAD9")},
         kAdd,
         QColor("#FFEAD9")},
        {"hover text, normal colour",
         {false, false, false, true},
         {kAdd, kDelete, 0, 0, 0},
         {Qt::red, {}, {}, {}, {}},
         kDelete,
         Qt::red},
        {"pressed overrides, hover not consulted",
         {false, false, true, true},
         {kAdd, kDelete, 0, 0, 0},
         {Qt::red, Qt::green, Qt::blue, {}, {}},
         kAdd,
         Qt::blue},
        {"checked and hovered: check only",
         {false, true, false, true},
         {kAdd, kReset, 0, kDelete, 0},
         {Qt::red, Qt::green, {}, Qt::darkGreen, {}},
         kDelete,
         Qt::darkGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavToolButton b;
        b.set_icon_font(QFont(family));
        const char* states[] = {"normal", "hover", "press", "check", "disable"};
        for (int s = 0; s < 5; ++s) {
            // Glyphs are passed as hex text without 0x, so 0xE609 becomes "e609", and 0 leaves the
            // text empty. A default QColor is invalid and counts as unset.
            b.setProperty(QStringLiteral("icon_font_text_%1").arg(states[s]).toLatin1(),
                          c.texts[s] ? QString::number(c.texts[s], 16) : QString());
            b.setProperty(QStringLiteral("icon_font_color_%1").arg(states[s]).toLatin1(),
                          c.colours[s]);
        }
        // In the first case, the disabled button keeps the normal glyph but takes the disable
        // colour. In the pressed case, the normal glyph is used, since there is no press text and
        // hover is not consulted.
        enterState(b, c.held);
        // The expected icon is made at the button's current iconSize, so the cache keys match only
        // when the size matches too.
        const QIcon expected = iconFont()->icon(QChar(c.glyph), c.colour, b.iconSize());
        EXPECT_EQ(b.icon().cacheKey(), expected.cacheKey());
    }
}

// As the fitting form has them: glyphs and colours come from the sheet through qproperty- rules.
TEST(NavToolButton, GlyphShowsInTheChosenColourFromTheSheet) {
    installedFamily();
    QWidget form;
    form.setObjectName("FittingForm");
    // qproperty- rules set the glyph and colours through the same property setters. pbn_reset is
    // disabled below, so its icon uses the disable colour #C9CDD4.
    form.setStyleSheet(
        "QWidget#FittingForm { background: white; }"
        "NavToolButton { border-radius: 18px; qproperty-iconSize: 16px 16px; min-width: 36px; "
        "min-height: 36px; }"
        "NavToolButton#pbn_add { background: #F77234; qproperty-icon_font_text_normal: \"0xe609\";"
        " qproperty-icon_font_color_normal: #FFFFFF; qproperty-icon_font_color_disable: #FFEAD9; }"
        "NavToolButton#pbn_delete { background: #F2F3F5; qproperty-icon_font_text_normal: "
        "\"0xe611\";"
        " qproperty-icon_font_color_normal: #4E5969; qproperty-icon_font_color_disable: #C9CDD4; }"
        "NavToolButton#pbn_reset { background: #F2F3F5; qproperty-icon_font_text_normal: "
        "\"0xe65b\";"
        " qproperty-icon_font_color_normal: #4E5969; qproperty-icon_font_color_disable: #C9CDD4; "
        "}");
    auto* layout = new QHBoxLayout(&form);
    const char* names[] = {"pbn_add", "pbn_delete", "pbn_reset"};
    NavToolButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new NavToolButton(&form);
        buttons[i]->setObjectName(names[i]);
        buttons[i]->setToolButtonStyle(Qt::ToolButtonIconOnly);
        layout->addWidget(buttons[i]);
    }
    buttons[2]->setEnabled(false);
    form.resize(160, 56);
    const QImage image = widget_test::snapshot(&form, "glyph_buttons");
    EXPECT_EQ(buttons[0]->get_icon_font_text_normal(), QString(QChar(kAdd)));
    EXPECT_EQ(buttons[0]->get_icon_font_color_normal(), QColor("#FFFFFF"));
    EXPECT_EQ(buttons[0]->icon().cacheKey(),
              iconFont()->icon(QChar(kAdd), Qt::white, {16, 16}).cacheKey());
    EXPECT_EQ(buttons[2]->icon().cacheKey(),
              iconFont()->icon(QChar(kReset), QColor("#C9CDD4"), {16, 16}).cacheKey());
    // Counts pixels of exactly one colour inside a button's rectangle. More than 10 means the
    // glyph was drawn in that colour.
    const auto count = [&](const QRect& area, const QColor& colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == colour ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(buttons[0]->geometry(), Qt::white), 10) << "white glyph on the orange button";
    EXPECT_GT(count(buttons[1]->geometry(), QColor("#4E5969")), 10);
}

TEST(NavToolButton, NoFamilyOrNoColourMeansNoIcon) {
    const QString family = installedFamily();
    NavToolButton b;
    b.set_icon_font(QFont(family));
    b.set_icon_font_text_normal("e609");
    {
        widget_test::LogCapture log;
        // With no colour set, the font is never asked for an icon, so no warning is logged.
        b.grab();  // no colour chosen: nothing asked, nothing logged
        EXPECT_TRUE(b.icon().isNull());
        EXPECT_TRUE(log.lines().isEmpty());
    }
    b.set_icon_font_color_normal(Qt::red);
    // Clearing the family on the shared instance makes each repaint warn once and leaves the icon
    // null.
    iconFont()->addFamily(QString());
    {
        widget_test::LogCapture log;
        b.grab();
        b.grab();
        EXPECT_TRUE(b.icon().isNull());
        EXPECT_EQ(log.count("No font family installed."), 2) << "one warning per repaint";
    }
    iconFont()->addFamily(family);
    b.grab();
    EXPECT_FALSE(b.icon().isNull());
    // An empty normal glyph: pictures only.
    b.set_icon_font_text_normal(QString());
    b.set_icon_font_text_hover("e611");
    // An empty normal glyph turns icon-font mode off, even when a hover glyph is set.
    EXPECT_FALSE(b.useIconFont());
}

TEST(CheckBox, GlyphOverTheIndicator) {
    const QString family = installedFamily();
    const struct {
        const char* name;
        Held held;
        QColor expected;
        QColor absent;
    } cases[] = {
        {"unchecked: normal", {}, Qt::red, Qt::darkGreen},
        {"checked, disabled without disable settings: the check glyph",
         {true, true, false, false},
         Qt::darkGreen,
         Qt::red},
    };
    // A checked, disabled box with no disable settings shows the check glyph in its colour. The
    // other state's colour must not appear anywhere in the snapshot.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBox box;
        box.setText("Save as default");
        box.set_icon_font(QFont(family));
        box.set_icon_font_text_normal("e609");
        box.set_icon_font_color_normal(Qt::red);
        box.set_icon_font_text_check("e611");
        box.set_icon_font_color_check(Qt::darkGreen);
        box.resize(160, 32);
        enterState(box, c.held);
        const QImage image = widget_test::snapshot(&box, "check_box");
        int hits = 0, wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                hits += image.pixelColor(x, y) == c.expected ? 1 : 0;
                wrong += image.pixelColor(x, y) == c.absent ? 1 : 0;
            }
        EXPECT_GT(hits, 5);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
