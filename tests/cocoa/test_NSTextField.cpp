/*
 * Tests editing in NSTextField through key events sent to its window. An edit begins when the
 * field becomes first responder, with its whole text selected. Each edit is offered to the field's
 * formatter, which may refuse it. FieldFixture builds a window holding one field with
 * DigitsFormatter and a recording Delegate. The tests cover caret moves, deletion, surrogate
 * pairs, committing with Return or commitEditing, and ending an edit by removing the field.
 */
#include "CocoaTestKit.h"

#include "platform/cocoa/NSCharacterSet.h"
#include "platform/cocoa/NSTextField.h"

namespace
{
// Digits and a sign only, at most maxLength characters; every edit it judges
// is recorded.
class DigitsFormatter : public NSFormatter
{
public:
  explicit DigitsFormatter(NSUInteger maxLength) : mMax(maxLength) {}

  const NSString* stringForObjectValue(const NSObject* obj) const override
  {
    // The object is shown as text only when it is itself an NSString; otherwise the result is
    // null.
    return dynamic_cast<const NSString*>(obj);
  }
  bool getObjectValue(std::shared_ptr<NSObject>* obj, const NSString& string, NSString*) const override
  {
    // refuseObject lets a test make a commit fail.
    if (refuseObject)
      return false;
    *obj = std::make_shared<NSString>(string);
    return true;
  }
  bool isPartialStringValid(const NSString& partial, NSString*, NSString*) const override
  {
    judged.push_back(partial);
    const NSCharacterSet allowed = NSCharacterSet::characterSetWithCharactersInString("0123456789-+");
    // A candidate passes only when every character is a digit or sign and it has at most mMax
    // units; the fixture uses 4.
    return partial.rangeOfCharacterFromSet(allowed.invertedSet()).location == NSNotFound && partial.length() <= mMax;
  }

  mutable std::vector<NSString> judged;
  bool refuseObject = false;

private:
  NSUInteger mMax;
};

class Delegate : public NSTextFieldDelegate
{
public:
  void controlTextDidEndEditing(NSTextField* field) override { ended.push_back(field->stringValue()); }
  std::vector<NSString> ended;
};

struct FieldFixture
{
  std::unique_ptr<NSWindow> window;
  std::shared_ptr<NSTextField> field = std::make_shared<NSTextField>(NSMakeRect(10, 10, 80, 20));
  std::shared_ptr<DigitsFormatter> formatter = std::make_shared<DigitsFormatter>(4);
  Delegate delegate;

  explicit FieldFixture(std::unique_ptr<NSWindow> w, const NSString& text = "1", bool withFormatter = true)
    : window(std::move(w))
  {
    if (withFormatter)
      field->setFormatter(formatter);
    field->setDelegate(&delegate);
    // The text is set before the field becomes first responder below, so the edit starts with this
    // text wholly selected.
    field->setStringValue(text);
    window->contentView()->addSubview(field);
    window->makeFirstResponder(field.get());
  }

  void Keys(const std::u16string& keys) const
  {
    // Each UTF-16 unit goes as its own key-down event.
    for (const char16_t k : keys)
      window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, unichar(k)));
  }
};
}  // namespace

using TextFields = CocoaTest;

TEST_F(TextFields, TheFormatterJudgesEveryEditAndRefusedOnesLeaveTheText)
{
  FieldFixture f(MakeWindow(100, 40));
  ASSERT_TRUE(f.field->isEditing());
  // After the selected "1".
  f.Keys(u"\uF703");
  // The right arrow has put the caret after "1". Of the three typed characters only x is refused,
  // because "12x" is, so 2 are taken.
  EXPECT_EQ(f.field->typeText("2x3"), 2u);
  EXPECT_EQ(f.field->stringValue(), NSString("123"));
  EXPECT_EQ(f.formatter->judged, (std::vector<NSString>{"12", "12x", "123"}));

  // Keys: one more digit fits, the fifth character does not; delete takes one back.
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, '4'));
  // This key would make five characters, beyond the formatter's four, so it is refused.
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, '5'));
  EXPECT_EQ(f.field->stringValue(), NSString("1234"));
  // 0x7F deletes the character before the caret.
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, 0x7F));
  EXPECT_EQ(f.field->stringValue(), NSString("123"));
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, NSLeftArrowFunctionKey));
  EXPECT_EQ(f.field->stringValue(), NSString("123"));
  // There was no Return and no removal, so the edit is still going on.
  EXPECT_TRUE(f.delegate.ended.empty());
}

TEST_F(TextFields, AnEditStartsWithTheWholeTextSelectedSoTypingReplacesIt)
{
  // Keys as typed: < left, > right, ^ up, v down, \b delete.
  struct Case
  {
    const char* text;
    std::u16string keys;
    bool withFormatter;
    const char* result;
    NSUInteger insertionPoint;
  };
  const Case cases[] = {
      {"250", u"1000", true, "1000", 4},
      {"250", u"\b", true, "", 0},
      {"250", u"\b\b7", true, "7", 1},
      {"250", u">9", true, "2509", 4},
      {"250", u"<9", true, "9250", 1},
      {"250", u"^9", true, "9250", 1},
      {"250", u"v9", true, "2509", 4},
      {"250", u"><9", true, "2590", 3},
      {"250", u"<>9", true, "2950", 2},
      {"250", u">\b\b7", true, "27", 2},
      {"250", u"<\b", true, "250", 0},
      {"250", u"x", true, "250", 0},  // refused: the selection stays
      // A character outside the basic plane is one step for the arrows and delete.
      {"a\xF0\x9F\x98\x80", u"v<Z", false, "aZ\xF0\x9F\x98\x80", 2},
      {"a\xF0\x9F\x98\x80", u">\b", false, "a", 1},
      {"\xF0\x9F\x98\x80", u"<>>Z", false, "\xF0\x9F\x98\x80Z", 3},
  };
  // Worked case: "a" plus an emoji is three units long. Down moves the caret to 3, left steps over
  // both units of the pair to 1, and Z goes in there, leaving the caret at 2. The emoji cases run
  // without the formatter, which would refuse letters.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) << ": " << c.text);
    FieldFixture f(MakeWindow(100, 40), c.text, c.withFormatter);
    const NSUInteger length = NSString(c.text).length();
    EXPECT_EQ(f.field->selectedRange().location, 0u);
    EXPECT_EQ(f.field->selectedRange().length, length);
    std::u16string keys;
    // Turns the shorthand into the arrow characters the field reads.
    for (const char16_t k : c.keys)
      keys += k == '<' ? u'\uF702' : k == '>' ? u'\uF703' : k == '^' ? u'\uF700' : k == 'v' ? u'\uF701' : k;
    f.Keys(keys);
    EXPECT_EQ(f.field->stringValue(), NSString(c.result));
    // A case that leaves the text unchanged, such as a refused key or a delete at 0, has no caret
    // position to check.
    if (std::string(c.result) != c.text)
    {
      EXPECT_EQ(f.field->selectedRange().location, c.insertionPoint);
      EXPECT_EQ(f.field->selectedRange().length, 0u);
    }
  }
}

TEST_F(TextFields, ReturnEndsTheEditAndTheDelegateHearsTheText)
{
  FieldFixture f(MakeWindow(100, 40));
  f.field->typeText("7");
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, '\r'));
  EXPECT_EQ(f.delegate.ended, (std::vector<NSString>{"7"}));
  EXPECT_FALSE(f.field->isEditing());
  // Once the edit has ended, typing takes nothing.
  EXPECT_EQ(f.field->typeText("9"), 0u);
}

TEST_F(TextFields, AnEditTheFormatterCannotTurnIntoAnObjectGoesOn)
{
  FieldFixture f(MakeWindow(100, 40));
  f.formatter->refuseObject = true;
  // A refused conversion keeps the edit open and the delegate is not told.
  EXPECT_FALSE(f.field->commitEditing());
  EXPECT_TRUE(f.field->isEditing());
  EXPECT_TRUE(f.delegate.ended.empty());
  f.formatter->refuseObject = false;
  EXPECT_TRUE(f.field->commitEditing());
  EXPECT_EQ(f.delegate.ended.size(), 1u);
}

TEST_F(TextFields, RemovingAnEditingFieldEndsTheEditUnlessItsDelegateWasClearedFirst)
{
  {
    FieldFixture f(MakeWindow(100, 40));
    f.field->removeFromSuperview();
    // The delegate hears the text the field had, and the window becomes first responder again.
    EXPECT_EQ(f.delegate.ended, (std::vector<NSString>{"1"}));
    EXPECT_EQ(f.window->firstResponder(), f.window.get());
  }
  {
    FieldFixture f(MakeWindow(100, 40));
    f.field->setDelegate(nullptr);
    f.field->removeFromSuperview();
    EXPECT_TRUE(f.delegate.ended.empty());
    EXPECT_EQ(f.window->firstResponder(), f.window.get());
  }
}

TEST_F(TextFields, ADelegateThatRemovesTheFieldWhenItsEditEndsIsSafe)
{
  struct Closer : NSTextFieldDelegate
  {
    std::shared_ptr<NSTextField> field;
    NSView* host = nullptr;
    int calls = 0;
    // Runs inside the field's own end of editing. It clears the delegate, removes the field, drops
    // the last outside reference and moves first responder, all of which the field must come
    // through.
    void controlTextDidEndEditing(NSTextField*) override
    {
      ++calls;
      field->setDelegate(nullptr);
      field->removeFromSuperview();
      field.reset();
      host->window()->makeFirstResponder(host);
    }
  };
  auto window = MakeWindow(100, 40);
  auto host = AddView(window->contentView(), NSMakeRect(0, 0, 100, 40));
  Closer closer;
  std::weak_ptr<NSTextField> watch;
  {
    auto field = std::make_shared<NSTextField>(NSMakeRect(10, 10, 80, 20));
    watch = field;
    closer.field = field;
    closer.host = host.get();
    field->setDelegate(&closer);
    host->addSubview(field);
    window->makeFirstResponder(field.get());
  }
  // A click on the host view moves the first responder away from the field.
  window->sendEvent(NSEvent::mouseEventWithType(NSLeftMouseDown, NSMakePoint(95, 5), 0, 0, 1));
  EXPECT_EQ(closer.calls, 1);
  // Once the block and the callback have dropped their references, nothing keeps the field alive.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(window->firstResponder(), host.get());
  // The click at 95,5 is outside the field's 10 to 90 span, so it goes to host.
  EXPECT_EQ(host->events, (std::vector<std::string>{"down 95,5"}));
}
