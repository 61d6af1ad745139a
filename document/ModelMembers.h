#pragma once
// The one list of a model class's members, flag bits and kinds.
//
// Each class of the document model names its data members once, in a list
// macro beside the class (CORVANTA_LAYER_MEMBERS(X), ...), whose entries are
// X(type, name, initialiser). The class declares its members by expanding
// the list with CORVANTA_DECLARE_MEMBER; whoever must see every member (the
// property table test of the layered formats, which needs a row for each
// one) expands the same list with CORVANTA_MEMBER_NAME. A member added to a
// class is added to its list, and so reaches everything that reads the list.
//
// Flag bits and kinds are lists of X(name, value) in the same way: the enum
// is declared from the list with CORVANTA_DECLARE_ENUMERATOR, and
// CORVANTA_ENUMERATOR_NAME gives its names.
//
// A type with a comma at the top level cannot be a macro argument: give it
// an alias first.

#define CORVANTA_DECLARE_MEMBER(type, name, init) type name init;
#define CORVANTA_MEMBER_NAME(type, name, init) #name,
#define CORVANTA_DECLARE_ENUMERATOR(name, value) name = value,
#define CORVANTA_ENUMERATOR_NAME(name, value) #name,
