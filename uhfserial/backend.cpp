#include "uhfserial/backend.h"
#include "common/text.h"

#include <string>
#include <type_traits>
#include <utility>

namespace ov410::uhfserial {

namespace {

WideString FileName(WideView library) { return WideString(library).append(TEXT(".dll")); }

}  // namespace

bool UhfBackend::Load(WideView name) {
  LoadedLibrary module(FileName(name).c_str());
  const bool loaded = static_cast<bool>(module);
  Exchange(loaded ? std::make_shared<Library>(Library{name, std::move(module)}) : nullptr);
  return loaded;
}

bool UhfBackend::Unload() { return Exchange(nullptr) != nullptr; }

bool UhfBackend::TakeUpIfOpen(WideView name) {
  if (Current()) return false;
  auto library = std::make_shared<Library>(Library{name, LoadedLibrary(FileName(name).c_str())});
  using IsOpen = CommonType<decltype(OV410UHF_IsOpen), decltype(OVKSUHF_IsOpen)>;
  const auto is_open = FunctionAt<IsOpen>(library->Find(TEXT("IsOpen")));
  if (!is_open || !is_open()) return false;
  const Lock lock(lock_);
  if (library_) return false;
  library_ = std::move(library);
  return true;
}

bool UhfBackend::Is(WideView name) const {
  const auto library = Current();
  return library && library->name == name;
}

FARPROC UhfBackend::Library::Find(WideView operation) const {
  const WideString export_name = WideString(name).append(TEXT("_")).append(operation);
  return module.Find<std::remove_pointer_t<FARPROC>>(export_name.c_str());
}

std::shared_ptr<const UhfBackend::Library> UhfBackend::Current() const {
  const Lock lock(lock_);
  return library_;
}

// The old library is freed by the caller, outside the lock: freeing it joins its threads.
std::shared_ptr<const UhfBackend::Library> UhfBackend::Exchange(
    std::shared_ptr<const Library> library) {
  const Lock lock(lock_);
  return std::exchange(library_, std::move(library));
}

}  // namespace ov410::uhfserial
