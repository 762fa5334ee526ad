// Request filters and the expression tree of update-order filters.
// Part of the service definition in vesk_service.h; read by soapcpp2 only.

// What an update-order filter applies to.
enum protocolUpdateOrderFilter__FilterScope {
  // In XML an enumerator travels as the last part of its name, here "product", not as its number,
  // so renaming one changes the messages.
  protocolUpdateOrderFilter__FilterScope__product,
  protocolUpdateOrderFilter__FilterScope__update,
  protocolUpdateOrderFilter__FilterScope__attachment
};

// The root of request filters.
class protocol__Filter {
 public:
  // gSOAP points this at the context that manages the object; it is not written to the XML.
  struct soap* soap;
};

// An update-order filter: its scopes and its expression.
class protocolUpdateOrderFilter__Filter : public protocol__Filter {
 public:
  // Each entry becomes one scope element, so an empty vector writes none.
  std::vector<enum protocolUpdateOrderFilter__FilterScope> scope;
  // Declared as the root node type, but it points to one of the derived nodes below; gSOAP marks
  // the actual type with xsi:type. A null pointer leaves the filter without an expression.
  protocolUpdateOrderFilter__FilterNode* expression;
};

// The root of the filter expression tree.
class protocolUpdateOrderFilter__FilterNode {
 public:
  // The root has no operand or operator of its own, so code that walks a tree has to find the
  // actual type of a node before it can read anything from it.
  struct soap* soap;
};

// And, Or and Not do not derive from this type but from FilterNode, so a cast to it does not find
// them.
class protocolUpdateOrderFilter__LogicalOp : public protocolUpdateOrderFilter__FilterNode {
 public:
};

// As with LogicalOp, the comparisons below are siblings of this type and not subclasses, so it
// cannot serve as a common base for reading op.
class protocolUpdateOrderFilter__Comparison : public protocolUpdateOrderFilter__FilterNode {
 public:
};

class protocolUpdateOrderFilter__LogicalOp_x002eBinary : public protocolUpdateOrderFilter__FilterNode {
 public:
  // The vector sets no limit of two, whatever the type's name says; a reader has to cope with
  // none, one or many operands.
  std::vector<protocolUpdateOrderFilter__FilterNode*> operand;
};

// Operands are nodes themselves, which makes the tree: "product A and not level B" is an And whose
// operands are a ProductComparison with value A and a Not, whose operand is a LevelComparison with
// value B.
class protocolUpdateOrderFilter__And : public protocolUpdateOrderFilter__FilterNode {
 public:
  std::vector<protocolUpdateOrderFilter__FilterNode*> operand;
};

// Has the same fields as And, so only the type tells the two apart; code that copies or rebuilds a
// node must keep its type.
class protocolUpdateOrderFilter__Or : public protocolUpdateOrderFilter__FilterNode {
 public:
  std::vector<protocolUpdateOrderFilter__FilterNode*> operand;
};

class protocolUpdateOrderFilter__LogicalOp_x002eUnary : public protocolUpdateOrderFilter__FilterNode {
 public:
  // A single pointer in place of the vector of the binary nodes; it can be null, and then no
  // operand element is written.
  protocolUpdateOrderFilter__FilterNode* operand;
};

// Declares operand itself, since it does not inherit from LogicalOp.Unary.
class protocolUpdateOrderFilter__Not : public protocolUpdateOrderFilter__FilterNode {
 public:
  protocolUpdateOrderFilter__FilterNode* operand;
};

class protocolUpdateOrderFilter__StringComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  // A plain int, with no enum in these definitions to name its codes. It is held by value, so
  // there is no unset state: a node left at 0 still sends 0.
  int op;
};

// Has no key field in spite of its name; the nodes that carry a name beside the value, such as
// AttributeComparison, declare both themselves.
class protocolUpdateOrderFilter__KeyedStringComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
};

class protocolUpdateOrderFilter__KeyedDateTimeComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
};

class protocolUpdateOrderFilter__BooleanComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
};

// Holds op alone; the set to compare with is a field of the RestrictionTypeSetComparison nodes,
// which are not derived from this type.
class protocolUpdateOrderFilter__SetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
};

class protocolUpdateOrderFilter__HierarchicalComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
};

class protocolUpdateOrderFilter__DateTimeComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
};

class protocolUpdateOrderFilter__LanguageComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // A whole language record, where LanguageNameComparison below carries only a text value.
  protocol__Language* language;
};

class protocolUpdateOrderFilter__ImplicitExclusionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // Has three states: a null pointer sends no value element, while false and true are both sent.
  // Test the pointer before reading the flag.
  bool* value;
};

// This node and the five MetaData variants after it repeat the fields of
// ImplicitExclusionComparison without deriving from it. The type name alone says which metadata is
// meant, so a change to the shared shape has to be made in each of them.
class protocolUpdateOrderFilter__ProductCollectionMetaDataImplicitExclusionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

class protocolUpdateOrderFilter__ProductMetaDataImplicitExclusionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

class protocolUpdateOrderFilter__VersionMetaDataImplicitExclusionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

class protocolUpdateOrderFilter__LevelMetaDataImplicitExclusionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

class protocolUpdateOrderFilter__ServiceLevelMetaDataImplicitExclusionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

class protocolUpdateOrderFilter__UpdateMetaDataImplicitExclusionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

// Carries an optional flag like the implicit-exclusion nodes, so code that tells nodes apart by
// their fields would confuse them.
class protocolUpdateOrderFilter__UpdateMetaDataBaseComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

class protocolUpdateOrderFilter__UpdateMetaDataServiceComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  bool* value;
};

class protocolUpdateOrderFilter__RestrictionTypeSetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // One value element is written for each entry, in vector order and with duplicates kept; an
  // empty vector writes op alone.
  std::vector<std::string> value;
};

// From here to UpdateMetaDataRestrictionTypeSetComparison the fields are the same as in
// RestrictionTypeSetComparison, and again none of the types inherits from it.
class protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionTypeSetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::vector<std::string> value;
};

class protocolUpdateOrderFilter__ProductMetaDataRestrictionTypeSetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::vector<std::string> value;
};

class protocolUpdateOrderFilter__VersionMetaDataRestrictionTypeSetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::vector<std::string> value;
};

class protocolUpdateOrderFilter__LevelMetaDataRestrictionTypeSetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::vector<std::string> value;
};

class protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionTypeSetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::vector<std::string> value;
};

class protocolUpdateOrderFilter__UpdateMetaDataRestrictionTypeSetComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::vector<std::string> value;
};

class protocolUpdateOrderFilter__TextComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  // Stands before op, unlike in the other nodes. Member order is the order in which gSOAP writes
  // the elements, so moving it would change the message. A null pointer leaves case handling
  // unstated.
  bool* caseSensitive;
  int op;
};

class protocolUpdateOrderFilter__MetaDataTextComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  bool* caseSensitive;
  int op;
  // Names the metadata entry; the node has no field for the text to compare with.
  std::string* name;
};

class protocolUpdateOrderFilter__ProductCollectionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // A null pointer sends no value element, while a pointer to an empty string sends an empty one.
  // The same holds for the text values of the nodes below.
  std::string* value;
};

// Same fields as ProductCollectionComparison: whether value is matched against the collection or
// its name rests on the node type alone.
class protocolUpdateOrderFilter__ProductCollectionNameComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ProductComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ProductNameComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ProductMetaDataProductClassComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ProductMetaDataAttachableToProductComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__VersionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // Versions are plain text to the type, so nothing here orders them: as strings, "10" sorts
  // before "9".
  std::string* value;
};

class protocolUpdateOrderFilter__LevelComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ServiceLevelComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__PlatformComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__PlatformNameComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__PlatformVersionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ComponentComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ComponentNameComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__UpdateMetaDataVersionComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // Text as in VersionComparison, but under a type of its own, so a handler for one does not
  // receive the other.
  std::string* value;
};

class protocolUpdateOrderFilter__UpdateMetaDataLevelComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__UpdateMetaDataServiceLevelComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__UpdateMetaDataTypeComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__CategoryComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__LanguageNameComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__AttachmentDescriptorComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__AttachmentTypeComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

// Derives from FilterNode and not from HierarchicalComparison; in its fields it cannot be told
// from ProductCollectionComparison.
class protocolUpdateOrderFilter__ProductCollectionHierarchicalComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* value;
};

class protocolUpdateOrderFilter__ReleaseDateTimeComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // Date and time are held as text, so gSOAP neither checks nor converts them, and a badly formed
  // value reaches the other side as it stands.
  std::string* value;
};

class protocolUpdateOrderFilter__RestrictionNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  // name and value are separate optional pointers, so either can be null without the other; check
  // both before using the pair.
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__NameDateTimePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  // The date-time half of the pair is text too, so the fields match those of a name-value pair and
  // only the type marks it as a time.
  std::string* value;
};

class protocolUpdateOrderFilter__AttributeComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__UpdateMetaDataRestrictionNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

// The name-value nodes come in twos for collection, product, version, level and service level: one
// for the metadata itself and one for its restrictions, with equal fields. Picking the wrong one
// still compiles and still sends a well-formed message.
class protocolUpdateOrderFilter__ProductCollectionMetaDataNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__ProductCollectionMetaDataRestrictionNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__ProductMetaDataNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__ProductMetaDataRestrictionNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__VersionMetaDataNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__VersionMetaDataRestrictionNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__LevelMetaDataNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__LevelMetaDataRestrictionNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__ServiceLevelMetaDataNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__ServiceLevelMetaDataRestrictionNameValuePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

// This and the three nodes after it are the date-time forms of the pairs above, for product,
// version, level and service level; product collections have none.
class protocolUpdateOrderFilter__ProductMetaDataNameDateTimePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__VersionMetaDataNameDateTimePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

class protocolUpdateOrderFilter__LevelMetaDataNameDateTimePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};

// Follows the pattern a further comparison would need: derive from FilterNode directly, so that it
// fits in an operand or expression field, and declare op and its values itself.
class protocolUpdateOrderFilter__ServiceLevelMetaDataNameDateTimePairComparison : public protocolUpdateOrderFilter__FilterNode {
 public:
  int op;
  std::string* name;
  std::string* value;
};
