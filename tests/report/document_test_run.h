// A fresh documentation run for every test, over a work file of the test's own: what the programs
// make for every run.
#pragma once

#include <memory>

#include "parser/work_file.h"
#include "platform/files/file_error.h"
#include "report/document_run.h"

namespace lymvex {

class DocumentTestRun {
 public:
  DocumentTestRun() { NewRun(); }
  DocumentRun& run() { return *run_; }
  // Every case of a table is a documentation of its own.
  void NewRun() {
    run_.reset();
    platform::ResetErrorState();
    run_ = std::make_unique<DocumentRun>(work_file_);
  }

 protected:
  KeyedWorkFile work_file_;

 private:
  std::unique_ptr<DocumentRun> run_;
};

}  // namespace lymvex
