/*
 * Parses text through ParseXmlText into a TiXmlDocument that the tree keeps, and mirrors its nodes
 * into linked XmlNode and XmlAttribute lists. Elements keep their name and attributes in order,
 * text nodes keep their text, and other nodes keep only their children. XmlTreeFree releases the
 * mirror and then the document, but leaves the tree object itself.
 */
#include "framework/XmlTree.h"

#include "framework/XmlText.h"

#include <strings.h>
#include <tinyxml.h>

#include <cstring>

namespace
{
// Mirror and MirrorOne call each other, so one must be declared first.
XmlNode* Mirror(const TiXmlNode* first);

XmlNode* MirrorOne(const TiXmlNode* n)
{
  XmlNode* node = new XmlNode;
  if (const TiXmlElement* e = n->ToElement())
  {
    node->mKind = XmlNode::kElement;
    node->mName = e->Value();
    // The tail pointer appends each attribute at the end, which keeps document order.
    XmlAttribute** tail = &node->mFirstAttribute;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
    {
      XmlAttribute* attr = new XmlAttribute;
      attr->mName = a->Name();
      attr->mValue = a->Value();
      *tail = attr;
      tail = &attr->mNext;
    }
  }
  else if (const TiXmlText* t = n->ToText())
  {
    node->mKind = XmlNode::kText;
    node->mText = t->Value();
  }
  // Recursion goes one level per nesting. It is bounded because ParseXmlText refuses text nested
  // deeper than kMaxXmlDepth.
  node->mFirstChild = Mirror(n->FirstChild());
  return node;
}

// Siblings iteratively, children recursively.
XmlNode* Mirror(const TiXmlNode* first)
{
  XmlNode* head = nullptr;
  XmlNode** tail = &head;
  for (const TiXmlNode* n = first; n; n = n->NextSibling())
  {
    *tail = MirrorOne(n);
    tail = &(*tail)->mNext;
  }
  return head;
}

void FreeNodes(XmlNode* node)
{
  while (node)
  {
    XmlNode* next = node->mNext;
    for (XmlAttribute* a = node->mFirstAttribute; a;)
    {
      XmlAttribute* an = a->mNext;
      delete a;
      a = an;
    }
    FreeNodes(node->mFirstChild);
    delete node;
    node = next;
  }
}
}

XmlTree::~XmlTree()
{
  XmlTreeFree(this);
}

XmlTree* XmlTreeParse(const char* text, int length, const char* name)
{
  // Text with a zero byte before length is refused.
  if (!text || length < 0 || std::strlen(text) != static_cast<size_t>(length))
    return nullptr;
  TiXmlDocument* doc = new TiXmlDocument(name ? name : "");
  if (!ParseXmlText(doc, text))
  {
    delete doc;
    return nullptr;
  }
  XmlTree* tree = new XmlTree;
  tree->mDoc = doc;
  tree->mRoot = Mirror(doc->FirstChild());
  return tree;
}

XmlNode* XmlTreeRoot(const XmlTree* tree)
{
  return tree ? tree->mRoot : nullptr;
}

XmlAttribute* XmlTreeFindAttribute(const XmlNode* node, const char* name)
{
  if (!node || !name || !*name)
    return nullptr;
  for (XmlAttribute* a = node->mFirstAttribute; a; a = a->mNext)
    if (strcasecmp(a->mName, name) == 0)
      return a;
  return nullptr;
}

char* XmlTreeGetAttributeValue(const XmlNode* node, const char* name)
{
  const XmlAttribute* a = XmlTreeFindAttribute(node, name);
  // The value is a new array that the caller releases with delete[].
  return a ? StrDupMinLength(a->mValue, 0) : nullptr;
}

void XmlTreeFree(XmlTree* tree)
{
  if (!tree)
    return;
  FreeNodes(tree->mRoot);
  // Clearing both fields means a second call, such as the destructor's after an explicit free,
  // does nothing.
  tree->mRoot = nullptr;
  delete tree->mDoc;
  tree->mDoc = nullptr;
}

char* StrDupMinLength(const char* text, int minLength)
{
  if (!text)
    return nullptr;
  const size_t len = std::strlen(text);
  // The size is the larger of minLength and the length, plus the terminator. "ab" with 5 gives 6
  // zeroed bytes that hold "ab".
  const size_t size = (minLength > 0 && static_cast<size_t>(minLength) > len ? static_cast<size_t>(minLength) : len) + 1;
  char* copy = new char[size];
  std::memset(copy, 0, size);
  std::memcpy(copy, text, len);
  return copy;
}
