// How a run that changes its data file ends: the write-back of its records
// into the data file, the ".save" file beside it when the data file cannot
// take them, and the questions asked when neither is plain. The run's
// records are never lost on the way: whatever cannot be written stays in
// the group files, which the shell then keeps (keepFiles()).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "datafile.h"
#include "store.h"

namespace kit {

class Leaving {
 public:
  struct Setup {
    StoreBase* store = nullptr;  // the run's records
    DataFile* dataFile = nullptr;  // open and loaded
    std::string typedName;       // the data file's name as typed (code page 866)
    long badLine = 0;            // the line the load stopped at; 0 when it read the whole file
    bool writesBack = true;      // false: the run keeps the data file unchanged
    // Words for the end of the run, a sentence or two each, in their order.
    std::function<void(const std::string&)> note;
    // Called when the run goes back to its menu after a failed write-back:
    // the result file is to be continued.
    std::function<void()> reopenResult;
  };
  explicit Leaving(Setup s) : s_(std::move(s)) {}
  Leaving(const Leaving&) = delete;
  Leaving& operator=(const Leaving&) = delete;

  // Esc in the menu: true when the run is to end (its records written or
  // saved, or the user chose to lose them); false when it goes back to the
  // menu (after the first failure of the write-back, which is said, or by
  // the user's choice).
  bool byEsc();
  // The end of the input or a signal: nobody is left to ask. What cannot go
  // into the data file goes into the ".save" file; when that fails too,
  // keepFiles() is true.
  void atEnd();

  // Something went wrong or was left undone: the run ends with status 1.
  bool failed() const { return failed_; }
  // The group files hold the run's only copy of its records.
  bool keepFiles() const { return keepFiles_; }
  // Group files the ".save" could not read (file-system names): kept too.
  const std::vector<std::string>& unread() const { return unread_; }

 private:
  bool writeBack(std::string& why);
  bool askHowToLeave(const std::string& head);
  bool writeSave(bool interactive);
  std::string saveName() const;

  Setup s_;
  int writeFailures_ = 0;
  bool noRetry_ = false;  // the write-back failed for a reason another try cannot mend
  bool failed_ = false;
  bool keepFiles_ = false;
  std::vector<std::string> unread_;
};

}  // namespace kit
