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
    return dynamic_cast<const NSString*>(obj);
  }
  bool getObjectValue(std::shared_ptr<NSObject>* obj, const NSString& string, NSString*) const override
  {
    if (refuseObject)
      return false;
    *obj = std::make_shared<NSString>(string);
    return true;
  }
  bool isPartialStringValid(const NSString& partial, NSString*, NSString*) const override
  {
    judged.push_back(partial);
    const NSCharacterSet allowed = NSCharacterSet::characterSetWithCharactersInString("0123456789-+");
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

  explicit FieldFixture(std::unique_ptr<NSWindow> w) : window(std::move(w))
  {
    field->setFormatter(formatter);
    field->setDelegate(&delegate);
    field->setStringValue("1");
    window->contentView()->addSubview(field);
    window->makeFirstResponder(field.get());
  }
};
}  // namespace

using TextFields = CocoaTest;

TEST_F(TextFields, TheFormatterJudgesEveryEditAndRefusedOnesLeaveTheText)
{
  FieldFixture f(MakeWindow(100, 40));
  ASSERT_TRUE(f.field->isEditing());
  EXPECT_EQ(f.field->typeText("2x3"), 2u);
  EXPECT_EQ(f.field->stringValue(), NSString("123"));
  EXPECT_EQ(f.formatter->judged, (std::vector<NSString>{"12", "12x", "123"}));

  // Keys: one more digit fits, the fifth character does not; delete takes one back.
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, '4'));
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, '5'));
  EXPECT_EQ(f.field->stringValue(), NSString("1234"));
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, 0x7F));
  EXPECT_EQ(f.field->stringValue(), NSString("123"));
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, NSLeftArrowFunctionKey));
  EXPECT_EQ(f.field->stringValue(), NSString("123"));
  EXPECT_TRUE(f.delegate.ended.empty());
}

TEST_F(TextFields, ReturnEndsTheEditAndTheDelegateHearsTheText)
{
  FieldFixture f(MakeWindow(100, 40));
  f.field->typeText("7");
  f.window->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, '\r'));
  EXPECT_EQ(f.delegate.ended, (std::vector<NSString>{"17"}));
  EXPECT_FALSE(f.field->isEditing());
  EXPECT_EQ(f.field->typeText("9"), 0u);
}

TEST_F(TextFields, AnEditTheFormatterCannotTurnIntoAnObjectGoesOn)
{
  FieldFixture f(MakeWindow(100, 40));
  f.formatter->refuseObject = true;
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
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(window->firstResponder(), host.get());
  EXPECT_EQ(host->events, (std::vector<std::string>{"down 95,5"}));
}
