// The PDF writer arrives with its own change; this file keeps the component buildable.
