// gas table: see gas_table.h
