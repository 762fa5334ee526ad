#!/usr/bin/env python3
"""Writes a C++ program that refers to every function and data member that the installed
headers declare in namespace veskl (public members, protected ones of classes a host derives
from, free functions and friends), so that building and linking it against the installed
package alone proves that each of them is exported. Fails when a function of the interface
takes or returns a class of the library that no installed header defines.

Usage: interface-references.py <include dir> <output .cpp> [compiler flags...]

The declarations are read from clang's syntax tree of all the headers under <include dir>/cmn
and <include dir>/conn. A function defined out of line is referred to by its mangled name, so
that an unexported one fails the link; one defined in its header (and an inline variable) has
its address taken, so that its body is compiled and its callees must link.
"""
import json
import os
import re
import subprocess
import sys

FUNCTION_KINDS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl"}


def syntax_trees(headers, flags, source):
    # A file of its own, so that no header is found beside the working directory.
    with open(source, "w") as out:
        out.write("".join('#include "%s"\n' % h for h in headers))
    command = ["clang++", "-std=c++17", "-fsyntax-only", source, "-Xclang", "-ast-dump=json", "-Xclang",
               "-ast-dump-filter=veskl"] + flags
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("interface references: the installed headers do not compile:\n" + result.stderr)
    text = result.stdout
    decoder = json.JSONDecoder()
    at = text.find("{")
    while at >= 0:
        tree, end = decoder.raw_decode(text, at)
        yield tree
        at = text.find("{", end)


def defined_here(node):
    return any(child.get("kind") == "CompoundStmt" for child in node.get("inner", []))


class Collector:
    def __init__(self):
        self.mangled = {}  # mangled name -> qualified name
        self.addressed = []  # (qualified name, type, is a member function) of those defined in a header
        self.overloads = {}  # qualified name -> how many functions share it
        self.skipped = []
        self.complete = set()  # names of the classes the headers define
        self.forward = set()  # names of the classes they only declare
        self.signatures = []  # (qualified name, type) of every function referred to

    def namespace(self, node, scope):
        for child in node.get("inner", []):
            self.declaration(child, scope, "public", False)

    def record(self, node, scope):
        if not node.get("name"):
            return
        if not node.get("completeDefinition"):
            self.forward.add(node["name"])
            return
        self.complete.add(node["name"])
        qualified = scope + "::" + node["name"]
        access = "private" if node.get("tagUsed") == "class" else "public"
        for child in node.get("inner", []):
            if child.get("kind") == "AccessSpecDecl":
                access = child["access"]
            elif not child.get("isImplicit"):
                self.declaration(child, qualified, access, True)

    def declaration(self, node, scope, access, member):
        kind = node.get("kind")
        if kind == "NamespaceDecl":
            self.namespace(node, scope + "::" + node.get("name", ""))
        elif kind == "CXXRecordDecl":
            if access != "private" or not node.get("completeDefinition"):
                self.record(node, scope)
        elif kind == "FriendDecl":
            for child in node.get("inner", []):
                if child.get("kind") == "FunctionDecl":
                    self.function(child, scope.rsplit("::", 1)[0], "public", False)
        elif kind in FUNCTION_KINDS:
            if access != "private":
                self.function(node, scope, access, member)
        elif kind == "VarDecl":
            if access != "private":
                self.variable(node, scope, access)
        elif kind == "FieldDecl":
            if access == "public" and "isBitfield" not in node:
                self.addressed.append((scope + "::" + node["name"], None, False))
        elif kind in ("FunctionTemplateDecl", "ClassTemplateDecl"):
            self.skipped.append("template %s::%s" % (scope, node.get("name")))

    def function(self, node, scope, access, member):
        name = scope + "::" + node["name"]
        self.overloads[name] = self.overloads.get(name, 0) + 1
        self.signatures.append((name, node["type"]["qualType"]))
        if node.get("explicitlyDeleted") or node.get("pure"):
            return
        if node.get("explicitlyDefaulted") or defined_here(node) or node.get("inline") or node.get("constexpr"):
            kind = node["kind"]
            if access == "public" and kind in ("FunctionDecl", "CXXMethodDecl"):
                method = kind == "CXXMethodDecl" and node.get("storageClass") != "static"
                self.addressed.append((name, node["type"]["qualType"], method))
            else:
                self.skipped.append("inline %s %s" % (name, node["type"]["qualType"]))
            return
        self.mangled.setdefault(node["mangledName"], name + " " + node["type"]["qualType"])

    def variable(self, node, scope, access):
        name = scope + "::" + node["name"]
        if node.get("inline") or node.get("constexpr"):
            if access == "public":
                self.addressed.append((name, None, False))
            return
        self.mangled.setdefault(node["mangledName"], name)


def main():
    include, output, flags = sys.argv[1], sys.argv[2], sys.argv[3:]
    headers = sorted(
        os.path.relpath(os.path.join(folder, name), include)
        for top in ("cmn", "conn")
        for folder, _, names in os.walk(os.path.join(include, top))
        for name in names
        if name.endswith(".h"))
    collector = Collector()
    for tree in syntax_trees(headers, ["-I" + include] + flags, output + ".headers.cpp"):
        if tree.get("kind") == "NamespaceDecl":
            collector.declaration(tree, "", "public", False)
    lines = ["// Generated by scripts/interface-references.py; do not edit."]
    lines += ['#include "%s"' % h for h in headers]
    lines.append("")
    symbols = sorted(collector.mangled.items(), key=lambda item: item[1])
    for index, (mangled, name) in enumerate(symbols):
        lines.append('extern "C" void vesk_reference_%d() __asm__("%s");  // %s' % (index, mangled, name))
    lines.append("")
    lines.append("void (*const vesk_references[])() = {")
    lines += ["    &vesk_reference_%d," % index for index in range(len(symbols))]
    lines.append("};")
    lines.append("")
    # Inside the namespace, so that the types of overloads read as they were written.
    lines.append("namespace veskl {")
    lines.append("void vesk_take_addresses() {")
    for name, written, method in sorted(collector.addressed):
        name = name.lstrip(":")
        if written is None or collector.overloads.get("::" + name, 1) == 1:
            lines.append("  { auto address = &%s; (void)address; }" % name)
        elif method:
            owner = name.rsplit("::", 1)[0]
            lines.append("  { using T = %s; T %s::*address = &%s; (void)address; }" % (written, owner, name))
        else:
            lines.append("  { using T = %s; T* address = &%s; (void)address; }" % (written, name))
    lines.append("}")
    lines.append("}  // namespace veskl")
    lines.append("")
    lines.append("int main(int argc, char**) {")
    lines.append("  veskl::vesk_take_addresses();")
    lines.append("  return vesk_references[argc %% %d] == nullptr;" % max(len(symbols), 1))
    lines.append("}")
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")
    print("interface references: %d exported symbols, %d defined in headers; not referred to: %d" %
          (len(symbols), len(collector.addressed), len(collector.skipped)))
    for item in collector.skipped:
        print("  " + item)
    # A host cannot call what takes or returns a class of the library that is not installed.
    missing = collector.forward - collector.complete
    unusable = [(name, written) for name, written in collector.signatures
                if any(re.search(r"\b%s\b" % re.escape(m), written) for m in missing)]
    for name, written in unusable:
        print("interface references: %s %s names a class that is not installed" % (name, written), file=sys.stderr)
    return 1 if unusable else 0


if __name__ == "__main__":
    sys.exit(main())
