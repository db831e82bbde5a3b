// Owners for the handles of GLib, GIO, GDK and Pango: each is released on
// every path out of its scope.
//   GObjectPtr<T>     a GObject reference (GAppInfo, GFile, GdkCursor,
//                     PangoLayout, GdkPixbuf...)
//   GErrorPtr         a GError (see ErrorOut for the out-parameter)
//   GCharPtr          a g_malloc'd text or block
//   GStrvPtr          a NULL-terminated array of g_malloc'd texts
//   GMainLoopPtr      a main loop
//   GObjectListPtr    a GList of GObject references, the list and each one
//   PangoAttrListPtr  a Pango attribute list
//   GKeyFilePtr       a GKeyFile
#pragma once

#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace gtkui {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
    void operator()(gpointer block) const { g_free(block); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GStrvFree {
    void operator()(gchar** texts) const { g_strfreev(texts); }
};
using GStrvPtr = std::unique_ptr<gchar*, GStrvFree>;

struct GMainLoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};
using GMainLoopPtr = std::unique_ptr<GMainLoop, GMainLoopUnref>;

struct GObjectListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using GObjectListPtr = std::unique_ptr<GList, GObjectListFree>;

struct PangoAttrListUnref {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
using PangoAttrListPtr = std::unique_ptr<PangoAttrList, PangoAttrListUnref>;

// A GError out-parameter that ends in an owner:
//   ErrorOut error;  g_something(..., error.Out());  if (error.Get()) ...
class ErrorOut {
public:
    GError** Out() {
        m_error.reset();
        m_raw = nullptr;
        return &m_raw;
    }
    // The error the call set, now owned here; null when there was none.
    GError* Get() {
        if (m_raw) m_error.reset(m_raw);
        m_raw = nullptr;
        return m_error.get();
    }
    ~ErrorOut() { Get(); }
    ErrorOut() = default;
    ErrorOut(const ErrorOut&) = delete;
    ErrorOut& operator=(const ErrorOut&) = delete;

private:
    GError* m_raw = nullptr;
    GErrorPtr m_error;
};

struct GKeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileFree>;

}  // namespace gtkui
