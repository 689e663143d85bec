// The managers that an application addresses by id.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

#include "common/text.h"
#include "websvc/connection.h"

namespace ov410::websvc {

class TlvxMgr {
 public:
  TlvxConnection& connection() { return connection_; }

  // A terminated copy for the application. It lasts until the next one, whatever becomes of the
  // text that it was made from.
  const WCHAR* Lend(WideView text) { return lent_text_.assign(text).c_str(); }

  // Lends the text that `write` writes into the buffer.
  const WCHAR* LendWritten(auto write) {
    write(lent_text_);
    return lent_text_.c_str();
  }

 private:
  TlvxConnection connection_;
  WideString lent_text_;
};

class TlvxSvc {
 public:
  // Gives the id of a new manager, or -1.
  int Create();
  void Remove(int id) { managers_.erase(id); }

  // Null if no manager has that id.
  TlvxMgr* Find(int id);

 private:
  std::map<int, TlvxMgr> managers_;
};

}  // namespace ov410::websvc
