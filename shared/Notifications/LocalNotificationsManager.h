#pragma once
// Local reminder notifications: the service interface, its platform and stand-in forms, the
// manager that fronts them, and the descriptor carried in a notification's launch data.
#include <memory>
#include <optional>
#include <string>

namespace Quorvane::Shared::Notifications {

// The identity of one notification: launch data {"key":..,"id":..}.
class NotificationDescriptor {
 public:
  int id = 0;
  std::string key;

  NotificationDescriptor() = default;
  NotificationDescriptor(int id_, std::string key_) : id(id_), key(std::move(key_)) {}

  // Compact JSON, "key" first, then "id" when asked.
  std::string ToJsonString(bool includeId) const;
  // null for text that is no JSON object, has no "key", or holds a value of the wrong kind.
  static std::optional<NotificationDescriptor> FromJsonString(const std::optional<std::string>& dataString);
  // "<id>/<key>"
  std::string ToString() const;
};

class ILocalNotificationsService {
 public:
  virtual ~ILocalNotificationsService() = default;
  virtual bool permissionGranted() const = 0;
  virtual void AskForPermission() = 0;
  virtual void CreateNotification(const NotificationDescriptor& notificationDescriptor, const std::string& title,
                                  const std::string& text, int delaySeconds) = 0;
  virtual std::optional<NotificationDescriptor> GetNotificationDescriptorOnEnterGame() = 0;
  virtual void ClearAllNotifications() = 0;
  virtual void CancelAllNotifications() = 0;
};

// The platform's notifications. Creating it registers the reminder channel.
class AndroidLocalNotificationsService : public ILocalNotificationsService {
 public:
  static inline const std::string CHANNEL_ID = "PlayReminder";

  AndroidLocalNotificationsService();

  // As the platform answered: false until it did, and false when it refused.
  bool permissionGranted() const override;
  void AskForPermission() override;
  void CreateNotification(const NotificationDescriptor& notificationDescriptor, const std::string& title,
                          const std::string& text, int delaySeconds) override;
  std::optional<NotificationDescriptor> GetNotificationDescriptorOnEnterGame() override;
  void ClearAllNotifications() override;
  void CancelAllNotifications() override;
};

// Used when the platform's service cannot be made: permission counts as granted once asked;
// nothing is planned or shown.
class DummyLocalNotificationsService : public ILocalNotificationsService {
 public:
  bool permissionGranted() const override { return granted_; }
  void AskForPermission() override { granted_ = true; }
  void CreateNotification(const NotificationDescriptor&, const std::string&, const std::string&, int) override {}
  std::optional<NotificationDescriptor> GetNotificationDescriptorOnEnterGame() override { return std::nullopt; }
  void ClearAllNotifications() override {}
  void CancelAllNotifications() override {}
  void CancelNotification(int /*id*/) {}

 private:
  bool granted_ = false;
};

class LocalNotificationsManager : public ILocalNotificationsService {
 public:
  static LocalNotificationsManager& instance();
  static void ResetInstance();

  bool permissionGranted() const override { return localNotificationsService->permissionGranted(); }
  // Only the first call of a process asks.
  void AskForPermission() override;
  // Warns "Never asked for permission!" and plans nothing before AskForPermission.
  void CreateNotification(const NotificationDescriptor& notificationDescriptor, const std::string& title,
                          const std::string& text, int delaySeconds) override;
  std::optional<NotificationDescriptor> GetNotificationDescriptorOnEnterGame() override;
  void ClearAllNotifications() override;
  void CancelAllNotifications() override;

  bool askedForPermission() const { return askedForPermission_; }

  std::unique_ptr<ILocalNotificationsService> localNotificationsService;

 private:
  LocalNotificationsManager();
  bool askedForPermission_ = false;
};

}  // namespace Quorvane::Shared::Notifications
