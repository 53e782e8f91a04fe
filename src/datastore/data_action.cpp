// DataAction: names for log lines.
#include "datastore/data_action.h"

namespace ak::DataService {

// Supplies the words log lines use for an action: its kind through a switch, its model through the
// class description it points to.
const char* ToString(DataActionType type) {
  switch (type) {
    case DataActionType::Init:
      return "Init";
    case DataActionType::InitCache:
      return "InitCache";
    case DataActionType::OpenConnection:
      return "OpenConnection";
    case DataActionType::Get:
      return "Get";
    case DataActionType::GetAll:
      return "GetAll";
    case DataActionType::GetOne:
      return "GetOne";
    case DataActionType::Put:
      return "Put";
    case DataActionType::Delete:
      return "Delete";
    case DataActionType::CloseConnection:
      return "CloseConnection";
    case DataActionType::BeginTransaction:
      return "BeginTransaction";
    case DataActionType::EndTransaction:
      return "EndTransaction";
    case DataActionType::SetFlags:
      return "SetFlags";
  }
  // Reached only by a number cast to the enumeration that matches no named value, such as 12.
  return "?";
}

const std::string& DataAction::ModelName() const {
  // Static because the method returns a reference, which would dangle on a local string.
  static const std::string none;
  return Type ? Type->Name() : none;
}

}  // namespace ak::DataService
