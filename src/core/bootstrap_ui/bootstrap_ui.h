// Holds the boot screens and the popups that every screen shares. Reached as `SharedUI()`.
#pragma once

#include "core/bootstrap_ui/boot_screens.h"
#include "ui/framework/generic_popups.h"

namespace qx {

struct Contexts;

// PENDING: the waiting bits, the frame counter, the other popups and `CommonUI`
class BootstrapUI : public Behaviour, public ILoadingListener {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts);
  Routine InitPopups();
  void OnLoading(GlobalEntity& entity, LoadingState value) override;

  Handle<LoadingUI> loading;
  Handle<WaitingUI> waiting;
  Handle<DownloadingUI> download;
  Handle<DialogPopup> dialog;
  Handle<InfoPopup> info;
  Handle<InfoPopup> errorInfo;
  Handle<InfoPopup> networkError;
};

}  // namespace qx
