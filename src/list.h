#ifndef TOVIK_LIST_H
#define TOVIK_LIST_H

/*
 * An intrusive doubly linked ring. A list is a head that belongs to no entry;
 * an empty list is a head whose next and prev point to itself. Entries embed
 * a list_head_t and are linked through it, so nothing here allocates.
 */

typedef struct list_head {
	struct list_head *next;
	struct list_head *prev;
} list_head_t;

/* Makes head an empty list. */
static inline void list_init(list_head_t *head)
{
	head->next = head;
	head->prev = head;
}

/* Links entry between two neighbours that are known to be adjacent. */
static inline void list_add_between(list_head_t *entry, list_head_t *prev, list_head_t *next)
{
	next->prev = entry;
	entry->next = next;
	entry->prev = prev;
	prev->next = entry;
}

/* Appends entry to the list: it becomes the last (newest) entry. */
static inline void list_add_tail(list_head_t *entry, list_head_t *head)
{
	list_add_between(entry, head->prev, head);
}

/* Joins two entries, dropping whatever lay between them. */
static inline void list_del_between(list_head_t *prev, list_head_t *next)
{
	next->prev = prev;
	prev->next = next;
}

/* Unlinks entry from its list and leaves it pointing nowhere. */
static inline void list_del(list_head_t *entry)
{
	list_del_between(entry->prev, entry->next);
	entry->next = nullptr;
	entry->prev = nullptr;
}

/* Walks the list from the oldest entry to the newest. */
#define list_for_each(pos, head) \
	for ((pos) = (head)->next; (pos) != (head); (pos) = (pos)->next)

/* The same walk, safe against unlinking and freeing pos on the way. */
#define list_for_each_safe(pos, n, head) \
	for ((pos) = (head)->next, (n) = (pos)->next; (pos) != (head); \
	     (pos) = (n), (n) = (pos)->next)

#endif
