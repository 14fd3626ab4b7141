// The server list, fetched before anything else: the game servers and the regions of the rooms
// service.
#pragma once

#include "engine/serial/record.h"

namespace qx {

struct LibServer {
  std::int32_t id = 0;
  String name;
  String url;  // the base of the REST paths
  String tcpHost;
  std::int32_t tcpPort = 0;
};
QX_JSON(LibServer, id, name, url, tcpHost, tcpPort);

struct LibPhotonServer {
  String region;
  String name;
  String host;
  std::int32_t port = 0;
};
QX_JSON(LibPhotonServer, region, name, host, port);

struct LibServers {
  List<Ref<LibServer>> servers;
  List<Ref<LibPhotonServer>> photonServers;
  String chatHost;  // "name:port" of the chat service
  String storeUrl;  // where the store stand-in takes its orders; absent where there is none
};
QX_JSON(LibServers, servers, photonServers, chatHost, storeUrl);

}  // namespace qx
