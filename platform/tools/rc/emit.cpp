#include "emit.h"

#include <cstdio>

namespace rc {
namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += char(c);
    else if (c >= 0x20 && c < 0x7F) out += char(c);
    else {
      char buf[8];
      snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

std::string IdFields(const ResourceId& id) {
  if (id.name.empty()) return std::to_string(id.ordinal) + ", nullptr";
  return "0, " + Quoted(id.name);
}

}  // namespace

std::string EmitSource(const std::vector<Resource>& resources, const EmitOptions& options) {
  std::string out;
  out += "// Resources of " + options.module + ", compiled from " + options.script +
         " by the resource compiler. Do not edit: the build makes it again.\n";
  out += "#include \"win/kernel.h\"\n#include \"win/resources.h\"\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const auto& bytes = resources[i].bytes;
    out += "const BYTE kData" + std::to_string(i) + "[" + std::to_string(bytes.empty() ? 1 : bytes.size()) + "] = {";
    for (size_t j = 0; j < bytes.size(); ++j) {
      if (j % 16 == 0) out += "\n   ";
      char buf[8];
      snprintf(buf, sizeof buf, " 0x%02X,", bytes[j]);
      out += buf;
    }
    out += "\n};\n";
  }
  if (!resources.empty()) {
    out += "\nconst win16::ResourceEntry kEntries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
      const Resource& r = resources[i];
      out += "    {" + IdFields(r.type) + ", " + IdFields(r.name) + ", " + std::to_string(r.flags) + ", kData" +
             std::to_string(i) + ", " + std::to_string(r.bytes.size()) + "},\n";
    }
    out += "};\n";
  }
  out += "\nconst win16::ResourceTable kTable = {" + Quoted(options.module) + ", " +
         (resources.empty() ? "nullptr, 0" : "kEntries, " + std::to_string(resources.size())) + "};\n";
  out += "const win16::ResourceRegistrar kRegistrar(&kTable);\n";
  if (options.library) {
    out += "\n// A library of resources only: no LibMain, no WEP, no exports.\n";
    out += "const ModuleDescriptor kModule = {" + Quoted(options.module) +
           ", MODULE_LIBRARY, nullptr, nullptr, nullptr, nullptr, 0, &kTable};\n";
  }
  out += "\n}  // namespace\n";
  if (options.library) out += "\nWIN_MODULE(kModule)\n";
  return out;
}

}  // namespace rc
