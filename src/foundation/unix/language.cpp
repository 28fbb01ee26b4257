// Chooses between the plug-in's own resources and a language sidecar.
#include "foundation/unix/language.h"

#include <dlfcn.h>
#include <glib.h>

#include <algorithm>
#include <filesystem>

#include "foundation/extension.h"
#include "tezra/host/application.h"

namespace {

constexpr std::string_view kEnglish = "ENU";
constexpr std::string_view kLanguages[] = {kEnglish, "DEU", "FRA", "ITA", "ESP",
                                           "NLD",    "SVE", "DAN", "NOR", "SUO",
                                           "PTB",    "JPN", "KOR", "CHS", "CHT"};

ResourceModule s_resources = nullptr;

std::string_view ChosenLanguage() {
  const int32_t packed = HostApplication_GetPrefInteger("QVPrivate", "UnixLanguageStartup", 0);
  for (const std::string_view code : kLanguages) {
    if (packed == (code[0] << 16 | code[1] << 8 | code[2])) return code;
  }
  const char* variable = std::getenv("QORV_LANG");
  if (packed != 0 || !variable) return kEnglish;

  // The code becomes part of a library's path.
  const std::string_view code = variable;
  const bool letters = std::ranges::all_of(code, [](char c) { return g_ascii_isalpha(c); });
  return letters && code.size() == kEnglish.size() ? code : kEnglish;
}

ResourceModule LoadSidecar(std::string_view language) {
  Dl_info self;
  if (!dladdr(&s_resources, &self)) return nullptr;
  std::error_code error;
  auto path = std::filesystem::absolute(self.dli_fname, error);
  if (error) return nullptr;
  return dlopen(path.replace_filename("Tezra." + std::string(language)).c_str(), RTLD_NOW);
}

}  // namespace

bool mdCommonInit() {
  const std::string_view language = ChosenLanguage();
  const ResourceModule sidecar = language != kEnglish ? LoadSidecar(language) : nullptr;
  s_resources = sidecar ? sidecar : gHandle;
  return true;
}

ResourceModule mdGetLocaleDependentResourceHandle() { return s_resources; }

void mdSetLocaleDependentResourceHandle(ResourceModule module) { s_resources = module; }
