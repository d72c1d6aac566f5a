#pragma once

class TiXmlDocument;

// A plain-record view of a parsed XML document. Names and texts point into
// the document, which the tree owns.
struct XmlAttribute
{
  const char* mName = nullptr;
  const char* mValue = nullptr;
  XmlAttribute* mNext = nullptr;
};

struct XmlNode
{
  enum EKind
  {
    kOther = 0,
    kElement = 1,
    kText = 2
  };

  int mKind = kOther;
  const char* mName = nullptr;  // elements
  const char* mText = nullptr;  // text nodes
  XmlAttribute* mFirstAttribute = nullptr;
  XmlNode* mFirstChild = nullptr;
  XmlNode* mNext = nullptr;
};

struct XmlTree
{
  TiXmlDocument* mDoc = nullptr;
  XmlNode* mRoot = nullptr;

  XmlTree() = default;
  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;
  ~XmlTree();
};

// Null unless text has its terminator exactly at length, or when it is larger
// or nested deeper than untrusted XML may be, or does not parse. The root mirrors the document's first node.
XmlTree* XmlTreeParse(const char* text, int length, const char* name);
XmlNode* XmlTreeRoot(const XmlTree* tree);
// Case-insensitive; null for a null node or a null or empty name.
XmlAttribute* XmlTreeFindAttribute(const XmlNode* node, const char* name);
// A new copy (delete[]) of the attribute's value; null when not found.
char* XmlTreeGetAttributeValue(const XmlNode* node, const char* name);
// Deletes the document and the node records and clears the root.
void XmlTreeFree(XmlTree* tree);
// A new terminated copy (delete[]) in max(length, minLength) + 1 bytes; null for null text.
char* StrDupMinLength(const char* text, int minLength);
